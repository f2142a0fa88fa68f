// Save record: the number of items on a shelf or money pile.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/save/Record.h"

class StorageModel final : public SaveSystem::Record<StorageModel> {
public:
    static constexpr std::string_view SerializedName = "StorageModel";

    std::int32_t Count() const { return _count; }
    void SetCount(std::int32_t value) { _count = value; }

private:
    friend class SaveSystem::Record<StorageModel>;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor& v) {
        v("_count", self._count);
    }

    std::int32_t _count = 0;
};
