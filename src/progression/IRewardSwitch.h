// What the delivery car needs of its reward panel's switch: to turn the panel
// off as the car drives on. The car reward switch (SwitchCarRewardMenu) is one.
#pragma once

class IRewardSwitch {
public:
    virtual ~IRewardSwitch() = default;
    virtual void TurnOff() = 0;
};
