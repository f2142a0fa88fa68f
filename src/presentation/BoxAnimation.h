// The lid of the box a counter customer holds: Open() shows it open, Close()
// lets it shut and raises ClosedEvent _duration seconds later, unless the box
// is opened again first. The lid itself is the animator's "Box Anim" state,
// frozen on its first (open) frame while open.
#pragma once

#include <memory>

#include "platform/events/Event.h"
#include "presentation/BaseProceduralAnimation.h"

namespace engine {
class Animator;
}
namespace CoroutineWrapper {
class Timer;
}

class BoxAnimation : public BaseProceduralAnimation {
public:
    BoxAnimation();
    ~BoxAnimation() override;

    engine::Event<> ClosedEvent;

    void Fields(engine::FieldVisitor& v) override;

    // Nothing visible.
    virtual void Open();
    virtual void Close();
    bool IsOpen() const { return _isOpen; }

protected:
    void OnPlay() override {}
    void Awake() override;

private:
    engine::Animator* _animator = nullptr;
    float _duration = 0.5f;
    bool _isOpen = true;
    std::unique_ptr<CoroutineWrapper::Timer> _closeTimer;
};
