// Save record: the player's money balance.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/save/Record.h"

// Keeps one Int32 that starts at 0 and is stored unchecked, so a negative balance is saved and
// loaded as it stands. A file with any further member is refused by Finish.
class PlayerGathererModel final : public SaveSystem::Record<PlayerGathererModel> {
public:
    static constexpr std::string_view SerializedName = "PlayerGathererModel";

    std::int32_t Money() const { return _money; }
    void SetMoney(std::int32_t value) { _money = value; }

private:
    friend class SaveSystem::Record<PlayerGathererModel>;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor& v) {
        v("_money", self._money);
    }

    std::int32_t _money = 0;
};
