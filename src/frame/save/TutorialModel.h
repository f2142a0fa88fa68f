// Save record: a tutorial or quest chain: current step, steps whose rewards are pending, done.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/save/Record.h"

class TutorialModel final : public SaveSystem::Record<TutorialModel> {
public:
    static constexpr std::string_view SerializedName = "TutorialModel";

    std::int32_t CurrentPartIndex() const { return _currentPartIndex; }
    void SetCurrentPartIndex(std::int32_t value) { _currentPartIndex = value; }
    // nullptr when the list is absent (a record that never had one).
    std::vector<std::int32_t>* RewardsIndexes() { return _rewardsIndexes ? &*_rewardsIndexes : nullptr; }
    const std::vector<std::int32_t>* RewardsIndexes() const { return _rewardsIndexes ? &*_rewardsIndexes : nullptr; }
    void SetRewardsIndexes(std::optional<std::vector<std::int32_t>> value) { _rewardsIndexes = std::move(value); }
    bool IsComplete() const { return _isComplete; }
    void SetIsComplete(bool value) { _isComplete = value; }

private:
    friend class SaveSystem::Record<TutorialModel>;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor& v) {
        v("_currentPartIndex", self._currentPartIndex);
        v("_rewardsIndexes", self._rewardsIndexes);
        v("_isComplete", self._isComplete);
    }

    std::int32_t _currentPartIndex = 0;
    engine::nrbf::Int32List _rewardsIndexes = {};
    bool _isComplete = false;
};
