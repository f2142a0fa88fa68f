// Save record: an upgradable object's speed and capacity levels and its hired assistant.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/save/Record.h"

// Two levels and a flag, all stored as given. Nothing here bounds the levels, so a negative or too
// large number from a caller or a file comes back unchanged from the getters.
class UpgraderModel final : public SaveSystem::Record<UpgraderModel> {
public:
    static constexpr std::string_view SerializedName = "UpgraderModel";

    std::int32_t CurrentSpeedLevel() const { return _currentSpeedLevel; }
    void SetCurrentSpeedLevel(std::int32_t value) { _currentSpeedLevel = value; }
    std::int32_t CurrentCapacityLevel() const { return _currentCapacityLevel; }
    void SetCurrentCapacityLevel(std::int32_t value) { _currentCapacityLevel = value; }
    bool WithAssistant() const { return _withAssistant; }
    void SetWithAssistant(bool value) { _withAssistant = value; }

private:
    friend class SaveSystem::Record<UpgraderModel>;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor& v) {
        // Writing follows this order, while reading finds members by name, so reordering these
        // lines changes new files but old ones still load.
        v("_currentSpeedLevel", self._currentSpeedLevel);
        v("_currentCapacityLevel", self._currentCapacityLevel);
        v("_withAssistant", self._withAssistant);
    }

    std::int32_t _currentSpeedLevel = 0;
    std::int32_t _currentCapacityLevel = 0;
    bool _withAssistant = false;
};
