// A tween-driven animation on a scene object: Play(), Stop(), and
// FinishAnimEvent when it reports that it has finished.
//
// The base animation has no tweens of its own: Play() finishes at once, Stop()
// kills whatever runs on the object's transform and the current sequence.
// Subclasses (the plant, build, bee, box and notification animations) build
// their tweens in SetUp(), which their OnPlay() calls: SetUp() starts a fresh
// AnimationSequence() for them to append to.
//
// An animation asked to play before its own creation step (its object comes
// later in the scene than the one that plays it, as a bought place restored
// while the level loads, or has not been active yet) plays when that step
// comes: what a subclass sets up when created is always there when it plays.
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

#include "items/IHarvestAnimation.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/tween/TweenManager.h"

class BaseProceduralAnimation : public engine::Component, public IHarvestAnimation {
public:
    engine::Event<> FinishAnimEvent;

    void Play() final;
    virtual void Stop();
    bool InProcess() const { return _inProcess; }
    const engine::SequenceHandle& AnimationSequence() const { return _animationSequence; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    // Subclasses set themselves up first, then call this.
    void Awake() override;
    void OnEnable() override;
    virtual void OnPlay() { InvokeFinishEvent(); }
    // False for an animation that needs nothing of its creation step and
    // plays at once whenever asked.
    virtual bool WaitsForCreation() const { return true; }
    void OnDestroy() override;
    virtual void InvokeFinishEvent() { FinishAnimEvent.Invoke(); }
    // A replay replaces the running sequence instead of racing it.
    virtual void SetUp();
    engine::SequenceHandle NewSequence();
    void SetInProcess(bool inProcess) { _inProcess = inProcess; }

    bool _autoPlay = false;
    bool _inProcess = false;
    bool _created = false;
    bool _playWhenCreated = false;
    engine::SequenceHandle _animationSequence;
};
