// Save record: a level's place on the level map: progress, offline income and first visit.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/save/Record.h"
#include "platform/persistence/DateTime.h"

// Plain state for one level: the setters store whatever they are given, with no range check and no
// link between fields, so keeping values such as the two times consistent is left to the caller.
// Saving and loading reach the fields through Members, not through the accessors. A new record has
// zero numbers and false flags.
class LevelModel final : public SaveSystem::Record<LevelModel> {
public:
    static constexpr std::string_view SerializedName = "LevelModel";

    std::int32_t Level() const { return _level; }
    void SetLevel(std::int32_t value) { _level = value; }
    float Progress() const { return _progress; }
    void SetProgress(float value) { _progress = value; }
    std::int32_t TimeToReward() const { return _timeToReward; }
    void SetTimeToReward(std::int32_t value) { _timeToReward = value; }
    engine::DateTime ExitTime() const { return _exitTime; }
    void SetExitTime(engine::DateTime value) { _exitTime = value; }
    std::int32_t MaxTimeToReward() const { return _maxTimeToReward; }
    void SetMaxTimeToReward(std::int32_t value) { _maxTimeToReward = value; }
    std::int32_t Reward() const { return _reward; }
    void SetReward(std::int32_t value) { _reward = value; }
    bool IsUnlcok() const { return _isUnlcok; }
    void SetIsUnlcok(bool value) { _isUnlcok = value; }
    bool IsFirstTimeVisited() const { return _isFirstTimeVisited; }
    void SetIsFirstTimeVisited(bool value) { _isFirstTimeVisited = value; }

private:
    friend class SaveSystem::Record<LevelModel>;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor& v) {
        // Each member is matched by name and exact type. Drop one of these eight lines and a file
        // saved earlier still holds 8 members while the reader counts 7, so Finish raises
        // FormatError.
        v("_level", self._level);
        v("_progress", self._progress);
        v("_timeToReward", self._timeToReward);
        v("_exitTime", self._exitTime);
        v("_maxTimeToReward", self._maxTimeToReward);
        v("_reward", self._reward);
        // This spelling is the key in the save file; with another one, existing files fail with
        // "has no member".
        v("_isUnlcok", self._isUnlcok);
        v("_isFirstTimeVisited", self._isFirstTimeVisited);
    }

    std::int32_t _level = 0;
    float _progress = 0.f;
    std::int32_t _timeToReward = 0;
    engine::DateTime _exitTime = {};
    std::int32_t _maxTimeToReward = 0;
    std::int32_t _reward = 0;
    bool _isUnlcok = false;
    bool _isFirstTimeVisited = false;
};
