// The upgrade menu's list of plates: orders them (cheapest first capacity
// price first, finished objects last), enables the price buttons the player
// can afford and lights the badges (on the panels, on the menu, and the
// player's attention marker) while any upgrade is affordable. Recomputed on
// every balance change and after every upgrade.
//
// Plates with equal prices keep their listed order (the sort is stable, which
// the order it must give allows).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "presentation/IUpgradeOffer.h"
#include "upgrades/IPlateOrder.h"

namespace engine {
class GameObject;
}
class Player;
class PlayerGatherer;
class UpgradableObjectInfo;
class UpgradePanel;
template <class T>
class UpgradeInfo;

class UpgradePlateSorter final : public engine::Component, public IUpgradeOffer, public IPlateOrder {
public:
    ~UpgradePlateSorter() override;

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(Player* player);
    void Inject(engine::Container& container) override;

    bool IsAvailable() const override { return _isAvailable; }
    const std::vector<UpgradableObjectInfo*>& Upgadables() const { return _upgadables; }

    void Add(UpgradableObjectInfo* info);
    void Sort(UpgradableObjectInfo* info) override;
    void ResolveUpgradeTarget() override;
    // A station going away takes its infos out of the list.
    void Remove(UpgradableObjectInfo* info);

protected:
    void OnDestroy() override;

private:
    template <class T>
    void Check(const UpgradeInfo<T>& table, std::int32_t balance);

    std::vector<UpgradableObjectInfo*> _upgadables;
    PlayerGatherer* _playerGatherer = nullptr;
    engine::GameObject* _notification = nullptr;
    bool _isAvailable = false;
};
