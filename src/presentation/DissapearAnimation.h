// A fence or barrier shrinking away (the farm purchase plays it): _origin
// scales down to nothing over _growTime, and FinishAnimEvent comes
// _waitInterval seconds after the shrink began.
#pragma once

#include <memory>

#include "frame/coroutines/Timer.h"
#include "presentation/BaseProceduralAnimation.h"

namespace engine {
class Transform;
}

class DissapearAnimation final : public BaseProceduralAnimation {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::Transform* Origin() const { return _origin; }

protected:
    void OnPlay() override { SetUp(); }
    void Awake() override;
    void SetUp() override;

private:
    float _growTime = 0.5f;
    float _waitInterval = 0.5f;
    engine::Transform* _origin = nullptr;
    std::unique_ptr<CoroutineWrapper::Timer> _finish;
};
