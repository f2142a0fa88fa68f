// What the player needs of the net that catches the thief: to show or hide
// it, and to hear when it has caught him. The catcher (staff/Catcher.h) is one.
#pragma once

#include "platform/events/Event.h"

class ICatcher {
public:
    virtual ~ICatcher() = default;
    // Raised when the net has caught the thief.
    engine::Event<> CatchedEvent;
    virtual void Show(bool shown) = 0;
};
