// "Pick up N of a kind": counts the player's gathers of _consumableType and
// completes at the _count-th; gathers of other kinds do not count. Progress
// stays 0 until the count is reached. On completion it unlocks the hiring
// place it names, if any.
#pragma once

#include "items/ConsumableType.h"
#include "progression/BaseTutorialPart.h"

class HiringWorkerPlace;
class PlayerGatherer;

class GatherTutorialPart final : public BaseTutorialPart {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::GameObject* TargetObject() const override;
    void StartTutorPart() override;
    float GetProgress() const override { return _complitePart; }
    void Activate() override;

    std::int32_t CurrentCount() const { return _currentCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnGather(::ConsumableType kind);

    std::int32_t _count = 0;
    ::ConsumableType _consumableType = ::ConsumableType::Null;
    PlayerGatherer* _gatherer = nullptr;
    HiringWorkerPlace* _hiringWorkerPlace = nullptr;
    std::int32_t _currentCount = 0;
};
