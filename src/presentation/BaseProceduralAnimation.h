// A tween-driven animation on a scene object: Play(), Stop(), and
// FinishAnimEvent when it reports that it has finished.
//
// The base animation has no tweens of its own: Play() finishes at once, Stop()
// kills whatever runs on the object's transform and the current sequence.
// Subclasses (the plant, build, bee, box and notification animations) build
// their tweens in SetUp(), which Play() calls: SetUp() starts a fresh
// AnimationSequence() for them to append to.
//
// Every tween an animation sets going belongs to a sequence made by
// NewSequence() (SetUp() uses it too), which is keyed to the animation: when the
// animation is destroyed, with its object or with its level, all of them stop
// at once, so no tween and no callback of a dead animation ever touches its
// transforms (often children of its own object, destroyed just before it). The
// tweens of the rest of the game (items in flight, the camera) are left alone.
// The plant's runs are the one exception: chained tweens rather than a
// sequence, so that a crop harvested again and again costs the heap nothing;
// PlantAnimation kills them itself when it is destroyed.
#pragma once

#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/tween/TweenManager.h"

class BaseProceduralAnimation : public engine::Component {
public:
    engine::Event<> FinishAnimEvent;

    virtual void Play() { InvokeFinishEvent(); }
    virtual void Stop();
    bool InProcess() const { return _inProcess; }
    const engine::SequenceHandle& AnimationSequence() const { return _animationSequence; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override {
        if (_autoPlay) Play();
    }
    void OnDestroy() override;
    virtual void InvokeFinishEvent() { FinishAnimEvent.Invoke(); }
    // A replay replaces the running sequence instead of racing it.
    virtual void SetUp();
    engine::SequenceHandle NewSequence();
    void SetInProcess(bool inProcess) { _inProcess = inProcess; }

    bool _autoPlay = false;
    bool _inProcess = false;
    engine::SequenceHandle _animationSequence;
};
