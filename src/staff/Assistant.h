// The plain worker: keeps a set of target storages (shelves, fabric inputs)
// stocked. It picks the emptiest target (ties go to the one listed first),
// walks to its source (a fabric's output, or round a field), gathers a full
// load, carries it to the target and unloads; with several targets, what is
// left when the target fills goes to the trashcan. Idle at its wait point it
// re-plans whenever a target changes or a relevant fabric starts a cycle. A
// capacity upgrade counts from the next trip.
#pragma once

#include <memory>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "staff/BaseWorkerAI.h"
#include "staff/StorageWithPath.h"

class Assistant final : public BaseWorkerAI {
public:
    ~Assistant() override;

    void Fields(engine::FieldVisitor& v) override;

    const std::vector<StorageWithPath>& StoragesWithPath() const { return _storagesWithPath; }
    const StorageWithPath* CurrentStorage() const { return _currentStorage; }

    void TurnOnEvents() override;
    void TurnOffEvents() override;
    void SelectStorage() override;
    void GoToLoadPoint() override;
    void GoToTrashcan() override;
    void OnPutLastItem() override;
    void GoToWaitPoint() override;

protected:
    void Awake() override;
    void Start() override;


private:
    engine::Routine Select();
    void FindResource(StorageWithPath& path);
    void ChangePosition();
    void SubscribeToTargets();
    void OnTargetChanged();
    void OnArrived();
    BaseWorkerAI* Self() { return this; }

    std::vector<StorageWithPath> _storagesWithPath;
    StorageWithPath* _currentStorage = nullptr;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _selectRoutine;
    bool _eventsOn = false;
    bool _changingPosition = false;
    bool _unloadOnArrival = false;
};
