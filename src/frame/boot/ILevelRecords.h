// What level switching needs of the level map: reloading every level's record
// from its save file. The level map component implements it; a scene names it
// in the exit gate's _level field.
#pragma once

class ILevelRecords {
public:
    virtual ~ILevelRecords() = default;
    virtual void LoadLevelsData(bool withCalculate) = 0;
};
