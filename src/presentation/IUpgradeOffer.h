// What the player's attention marker asks of the upgrade menu: whether some
// upgrade is affordable now. The menu's sorter (upgrades/UpgradePlateSorter)
// answers; the marker lies on a lower floor and knows it only by this.
#pragma once

class IUpgradeOffer {
public:
    virtual ~IUpgradeOffer() = default;
    virtual bool IsAvailable() const = 0;
};
