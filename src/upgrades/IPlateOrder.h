// What an upgradable object's info asks of the upgrade menu's list of plates
// (UpgradePlateSorter, which implements it): to put its plate in place again
// after its prices changed, and to point the menu at the next upgrade. The
// info knows the list only by this, so the two modules do not include each
// other.
#pragma once

class UpgradableObjectInfo;

class IPlateOrder {
public:
    virtual ~IPlateOrder() = default;
    virtual void Sort(UpgradableObjectInfo* info) = 0;
    virtual void ResolveUpgradeTarget() = 0;
};
