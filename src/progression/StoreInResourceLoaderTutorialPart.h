// "Load N items into the building": counts items taken by the loader and
// completes _waitInterval seconds after the _count-th. Later loads change
// nothing. A count of 0 or less never completes.
#pragma once

#include <memory>

#include "frame/coroutines/Timer.h"
#include "progression/BaseTutorialPart.h"

class BaseCarriedObject;
class ResourceLoader;

class StoreInResourceLoaderTutorialPart final : public BaseTutorialPart {
public:
    StoreInResourceLoaderTutorialPart();
    ~StoreInResourceLoaderTutorialPart() override;

    void Fields(engine::FieldVisitor& v) override;

    engine::GameObject* TargetObject() const override;
    void StartTutorPart() override;
    float GetProgress() const override { return _complitePart; }
    // Starts the delay; the base completion runs when it ends.
    void Activate() override;

    std::int32_t CurrentCount() const { return _currentCount; }

protected:

private:
    void OnLoaded(BaseCarriedObject* item);

    ResourceLoader* _storage = nullptr;
    std::int32_t _count = 0;
    float _waitInterval = 0.f;
    std::int32_t _currentCount = 0;
    std::unique_ptr<CoroutineWrapper::Timer> _activateTImer;
};
