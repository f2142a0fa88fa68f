// What the level map needs of a level's quest chain: its progress (0 to 1) and
// whether finished steps still wait for their rewards to be taken.
#pragma once

class ILevelQuest {
public:
    virtual ~ILevelQuest() = default;
    virtual float Progress() const = 0;
    virtual bool HasPendingRewards() const = 0;
};
