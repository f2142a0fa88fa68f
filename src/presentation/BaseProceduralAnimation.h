// A tween-driven animation on a scene object: Play(), Stop(), and
// FinishAnimEvent when it reports that it has finished.
//
// The base animation has no tweens of its own: Play() finishes at once, Stop()
// kills whatever runs on the object's transform. Subclasses (the plant, build,
// box and notification animations) build their sequences in Play().
#pragma once

#include "platform/core/Component.h"
#include "platform/events/Event.h"

class BaseProceduralAnimation : public engine::Component {
public:
    engine::Event<> FinishAnimEvent;

    virtual void Play() { InvokeFinishEvent(); }
    virtual void Stop();
    bool InProcess() const { return _inProcess; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override {
        if (_autoPlay) Play();
    }
    virtual void InvokeFinishEvent() { FinishAnimEvent.Invoke(); }
    void SetInProcess(bool inProcess) { _inProcess = inProcess; }

    bool _autoPlay = false;
    bool _inProcess = false;
};
