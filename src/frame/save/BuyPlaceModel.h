// Save record: a buy place's full price, the part still to pay, and its tutorial unblock.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/save/Record.h"
#include "platform/scene/FieldVisitor.h"

class BuyPlaceModel final : public SaveSystem::Record<BuyPlaceModel> {
public:
    static constexpr std::string_view SerializedName = "BuyPlaceModel";

    float StartCost() const { return _startCost; }
    void SetStartCost(float value) { _startCost = value; }
    std::int32_t Cost() const { return _cost; }
    void SetCost(std::int32_t value) { _cost = value; }
    bool IsUnlocked() const { return _isUnlocked; }
    void SetIsUnlocked(bool value) { _isUnlocked = value; }

    // The per-scene default a buy place starts from, under the same names.
    void Fields(engine::FieldVisitor& v) {
        v.Field("_startCost", _startCost);
        v.Field("_cost", _cost);
        v.Field("_isUnlocked", _isUnlocked);
    }

private:
    friend class SaveSystem::Record<BuyPlaceModel>;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor& v) {
        v("_startCost", self._startCost);
        v("_cost", self._cost);
        v("_isUnlocked", self._isUnlocked);
    }

    float _startCost = 0.f;
    std::int32_t _cost = 0;
    bool _isUnlocked = false;
};
