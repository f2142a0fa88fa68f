// An object's plate in the upgrade menu: its icon and its speed and capacity
// panels. Locked plates show their icon black.
//
// Mind the sense of the two lists: _lockObjects show while the plate is NOT
// locked and _unlockObjects while it is (they are named after the action).
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class UpgradePanel;

class UpgradePlate final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    UpgradePanel* SpeedPanel() const { return _speedPanel; }
    UpgradePanel* CapacityPanel() const { return _capacityPanel; }
    bool LockState() const { return _lockState; }
    void SetLockState(bool state);

private:
    std::vector<engine::GameObject*> _lockObjects;
    std::vector<engine::GameObject*> _unlockObjects;
    engine::Image* _icon = nullptr;
    UpgradePanel* _speedPanel = nullptr;
    UpgradePanel* _capacityPanel = nullptr;
    bool _lockState = true;
};
