// What the quest needs of the reward pop-up: the next quest's text, the money
// to collect ("+" and the amount) and the finished quest's icon.
#pragma once

#include <string>

class IRewardMenu {
public:
    virtual ~IRewardMenu() = default;
    virtual void OpenGatherRewardMenu(const std::string& rewardText, const std::string& reward,
                                      const std::string& sprite) = 0;
};
