// A storage that gatherers take from: the output of a fabric, the money pile.
//
// The gatherers in reach are kept highest Priority first. Every step each
// available gatherer of priority 0 or more takes items while the number it has
// taken in this step is below floor(sqrt(items left) x CurrentTakingCoef): with
// a coefficient of 1 a gatherer takes 2 of 10, 9 of 100, 1 of 1 to 4. The first
// gatherer takes its whole share before the next gets anything.
//
// An output storage keeps its put routine alive while its fabric is producing,
// so the fabric is poked after every step even once the last taker has left.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/events/Event.h"
#include "storages/BaseStorage.h"

class AssistantGatherer;

class Storage : public BaseStorage {
public:
    // Raised for every item a gatherer takes.
    engine::Event<BaseCarriedObject*> GaheringEvent;

    float TakingCoef() const { return _takingCoef; }
    float CurrentTakingCoef() const { return _currentTakingCoef; }
    // Assistants that chose this storage as their source share the load:
    // each gets its own stack's capacity divided by their number.
    void AddTargetedAssistant(AssistantGatherer* assistant);

    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    friend struct StorageTesting;

    void Awake() override;
    virtual bool CheckingAvailability();
    virtual void OnSuccess();
    void SetCurrentTakingCoef(float coef) { _currentTakingCoef = coef; }

    float _takingCoef = 1.f;

private:
    bool CanTake(BaseGatherer& gatherer);
    void RecalculateShares();

    // Iterated in the order added.
    std::vector<AssistantGatherer*> _targetedAssistants;
    float _currentTakingCoef = 1.f;
    std::vector<BaseGatherer*> _snapshot;
};
