// What the player needs of the level's thief spawner: to be told when its
// guidance target changes (raids resume then), and whether the thief or the
// delivery car is out (the camera may not be taken away meanwhile). The
// thief spawner (staff/ThiefSpawner.h) is one.
#pragma once

class IThiefSpawner {
public:
    virtual ~IThiefSpawner() = default;
    virtual void RecalculateSpawnTimeWithAdditional() = 0;
    virtual bool ThiefInProcess() const = 0;
    virtual bool CarInProcess() const = 0;
};
