// The money pile at a cash desk: paying customers drop their bills on it, and
// the player (or a thief) standing on it collects the whole pile in one step.
//
// Only the player and the thief are let in. While one of them stays, the put
// routine runs every TimeOffset(); a step collects once something has landed,
// taking the landed bills and those still in flight together, and hands them
// to the first collector in order of arrival. A collector that can carry only
// part of the pile (a thief's bag) gets what it can take; the rest is laid
// back on the pile, where it is still counted and still saved. What the thief
// takes stays in the record too, until his raid ends (ForgetCarriedOff): a
// game killed while he runs finds the bills back on the pile.
//
// The record (a StorageModel under object name + scene name) holds the
// number of bills of the pile. It is written after every bill paid in, twice
// after every collection (at once and again _timeBeforeSaveMoney later, or
// when the pile is switched off first), and when the pile is destroyed. A
// collection by the player has the wallet's record written right after the
// pile's, so the two files never both lack the bills at a frame's end. Before
// the first frame the saved bills are put back; a level played for the first
// time starts with _initCount bills instead.
//
// The pile shows no more bills than its stacks hold. Saved bills past that,
// and bills paid onto a full pile, stay counted in the record and wait there;
// each collection lays out as many of them as now fit, so none is lost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/coroutines/CoroutineObject.h"
#include "frame/coroutines/Timer.h"
#include "frame/save/StorageModel.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedMoney.h"
#include "platform/routines/Routine.h"
#include "storages/Storage.h"

namespace engine {
class Renderer;
}

class MoneyStorage : public Storage {
public:
    MoneyStorage();
    ~MoneyStorage() override;

    void Constructor(BaseCarriedObject::Factory<CarriedMoney> factory) { _moneyFactory = factory; }
    void Inject(engine::Container& container) override;
    void Fields(engine::FieldVisitor& v) override;
    // Its pile's record: object name + scene name.
    std::vector<std::string> RecordFileNames() const override;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time) override;

    const StorageModel& Model() const { return _model; }
    // Bills a collector took off the pile and kept in its record (the thief's
    // bag) are gone for good: the record lets them go and is saved.
    void ForgetCarriedOff(std::int32_t bills);
    const std::string& SavePath() const { return _savePath; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool CheckingAvailability() override;
    void OnSuccess() override;

private:
    static engine::Routine DelayedSave(MoneyStorage* storage);
    BaseGatherer* CollectorOf(engine::Collider& other) const;
    BaseGatherer* FirstCollector();
    void HideVisualLater(float seconds);
    void LayOutWaiting();
    void ShowVisual(bool visible);
    void Save();

    // Bills a new pile starts with, each made at once.
    static constexpr std::int32_t kMostInitialBills = 1000;
    std::int32_t _initCount = 0;
    float _timeBeforeSaveMoney = 1.f;
    engine::Renderer* _storageRenderer = nullptr;

    BaseCarriedObject::Factory<CarriedMoney> _moneyFactory;
    engine::WaitForSeconds _waiterSave{0.f};
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _delayedSave;
    StorageModel _model;
    std::string _savePath;
    std::unique_ptr<CoroutineWrapper::Timer> _highlightTimer;
    float _highlightDelay = -1.f;
    bool _loaded = false;
    bool _restored = false;
    bool _delayedSavePending = false;
    // Bills in the record that are not on the pile, waiting for room.
    std::int32_t _waiting = 0;
};
