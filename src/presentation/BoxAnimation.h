// The lid of the box a counter customer holds: Open() shows it open, Close()
// plays it shut and raises ClosedEvent once the lid is down. The animation
// itself comes with the procedural animations.
#pragma once

#include "platform/events/Event.h"
#include "presentation/BaseProceduralAnimation.h"

class BoxAnimation : public BaseProceduralAnimation {
public:
    engine::Event<> ClosedEvent;

    virtual void Open() = 0;
    virtual void Close() = 0;
};
