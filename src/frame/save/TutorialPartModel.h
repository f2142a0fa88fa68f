// Save record: one tutorial step's progress, whether it runs, and whether its reward was taken.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/save/Record.h"

// Three independent values: setting one leaves the others alone, so marking the reward as gathered
// does not end the step's progress flag. A new record reads 0, false and false.
class TutorialPartModel final : public SaveSystem::Record<TutorialPartModel> {
public:
    static constexpr std::string_view SerializedName = "TutorialPartModel";

    float ComplitePart() const { return _complitePart; }
    void SetComplitePart(float value) { _complitePart = value; }
    bool InProgress() const { return _inProgress; }
    void SetInProgress(bool value) { _inProgress = value; }
    bool RewardGathered() const { return _rewardGathered; }
    void SetRewardGathered(bool value) { _rewardGathered = value; }

private:
    friend class SaveSystem::Record<TutorialPartModel>;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor& v) {
        // The key keeps the field's spelling because the reader looks it up literally; changing it
        // makes existing files raise FormatError.
        v("_complitePart", self._complitePart);
        v("_inProgress", self._inProgress);
        v("_rewardGathered", self._rewardGathered);
    }

    float _complitePart = 0.f;
    bool _inProgress = false;
    bool _rewardGathered = false;
};
