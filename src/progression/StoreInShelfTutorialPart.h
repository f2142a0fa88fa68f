// "Put N items on the shelf": counts pushes onto _storage; at the _count-th it
// writes "CompleteShelfStoragePart" = 1 at once and completes _waitInterval
// seconds later (the step still runs meanwhile). A count of 0 or less never
// completes.
#pragma once

#include <memory>

#include "frame/coroutines/Timer.h"
#include "progression/BaseTutorialPart.h"

class BaseStorage;

class StoreInShelfTutorialPart final : public BaseTutorialPart {
public:
    StoreInShelfTutorialPart();
    ~StoreInShelfTutorialPart() override;

    void Fields(engine::FieldVisitor& v) override;

    engine::GameObject* TargetObject() const override;
    void StartTutorPart() override;
    float GetProgress() const override { return _complitePart; }
    // Starts the delay; the base completion runs when it ends.
    void Activate() override;

    std::int32_t CurrentCount() const { return _currentCount; }

protected:

private:
    void OnPush();

    BaseStorage* _storage = nullptr;
    std::int32_t _count = 0;
    float _waitInterval = 0.f;
    std::int32_t _currentCount = 0;
    std::unique_ptr<CoroutineWrapper::Timer> _activateTImer;
};
