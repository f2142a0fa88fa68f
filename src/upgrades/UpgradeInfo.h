// One upgrade track of an upgradable object: the value each level gives and
// the price of reaching it, and how many levels are reached.
//
// CurrentLevel counts levels reached: level 1 is given free when the object is
// first set up, the value in force at level L is ValueOnlevels()[L - 1] and the
// price of the next level is Costs()[L] (Costs()[0] is never charged). Every
// write of CurrentLevel refreshes the menu panel: the reached level and the
// next price, or the maxed marker once the table is complete.
//
// T is float for speed tables and std::int32_t for capacity tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/FieldVisitor.h"
#include "upgrades/UpgradePanel.h"

template <class T>
class UpgradeInfo {
public:
    void Fields(engine::FieldVisitor& v) {
        v.Field("_valueOnlevels", _valueOnlevels);
        v.Field("_costs", _costs);
        v.Field("_upgradePanel", _upgradePanel);
    }

    const std::vector<T>& ValueOnlevels() const { return _valueOnlevels; }
    const std::vector<std::int32_t>& Costs() const { return _costs; }
    UpgradePanel* GetUpgradePanel() const { return _upgradePanel; }
    void SetUpgradePanel(UpgradePanel* panel) { _upgradePanel = panel; }

    std::int32_t MaxLevel() const { return static_cast<std::int32_t>(_valueOnlevels.size()); }
    bool IsComplete() const { return MaxLevel() == _currentLevel; }
    std::int32_t CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(std::int32_t level) {
        _currentLevel = level;
        if (!_upgradePanel) return;
        if (level < MaxLevel())
            _upgradePanel->ChangeLevelText(std::to_string(level), std::to_string(PriceAt(level)));
        else
            _upgradePanel->TurnMaxLevelButton(std::to_string(level));
    }
    void IncreaseLevel() { SetCurrentLevel(_currentLevel + 1); }

    // The price of going from `level` to the next; 0 where the list has none
    // (a table must list at least as many prices as values, the validator says so).
    std::int32_t PriceAt(std::int32_t level) const {
        return level >= 0 && level < static_cast<std::int32_t>(_costs.size()) ? _costs[static_cast<std::size_t>(level)] : 0;
    }

    // Tests and the debug cheats set tables directly.
    void SetTable(std::vector<T> values, std::vector<std::int32_t> costs) {
        _valueOnlevels = std::move(values);
        _costs = std::move(costs);
    }

private:
    std::vector<T> _valueOnlevels;
    std::vector<std::int32_t> _costs;
    UpgradePanel* _upgradePanel = nullptr;
    std::int32_t _currentLevel = 0;
};
