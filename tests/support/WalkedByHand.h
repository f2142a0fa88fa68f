// Characters walked without a navigation mesh: a test reads where one was
// sent and makes it arrive by putting it there and telling its mover.
#pragma once

#include <string>

#include "movement/NPCMover.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace testsupport {

// The path of the object it was last sent to; empty when none.
inline std::string DestinationOf(const NPCMover& mover) {
    const engine::Transform* target = mover.Target();
    return target ? target->gameObject().Path() : "";
}

inline void ArriveAtTarget(NPCMover& mover) {
    if (mover.Target()) mover.transform().SetPosition(mover.Target()->Position());
    mover.GoalAchievingEvent.Invoke();
}

}  // namespace testsupport
