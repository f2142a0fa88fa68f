/*
 * Decides whether a button belongs to a panel that draws its own controls, from where its object
 * hangs in the scene tree. It looks up through the parents first, then at the siblings, and last
 * through the active car reward menus.
 */
#include "client/PanelButtons.h"

#include "client/SceneQuery.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "presentation/LevelPlate.h"
#include "presentation/WelcomeBackCard.h"
#include "progression/BonusRewardMenu.h"
#include "progression/QuestPanel.h"
#include "progression/RewardMenu.h"
#include "progression/SwitchCarRewardMenu.h"

namespace client {

bool LaidOutByPanels(const engine::Engine& engine, const engine::Button& button) {
    const engine::GameObject& object = button.gameObject();
    if (object.GetComponentInParent<QuestPanel>() || object.GetComponentInParent<RewardMenu>() ||
        object.GetComponentInParent<BonusRewardMenu>() || object.GetComponentInParent<LevelPlate>() ||
        object.GetComponentInParent<WelcomeBackCard>())
        return true;
    // The level map's own buttons sit beside its plates.
    if (const engine::Transform* parent = object.transform().Parent())
        for (const engine::Transform* sibling : parent->Children())
            if (sibling->gameObject().GetComponent<LevelPlate>()) return true;
    bool inCarPanel = false;
    // Here the test is against the menu's RewardPanel, not a parent component, so a button
    // elsewhere under the menu does not count. Returning false ends the search at the first panel
    // that holds the button.
    ForEachActive<SwitchCarRewardMenu>(engine, [&](SwitchCarRewardMenu& menu) {
        inCarPanel = menu.RewardPanel() && object.transform().IsChildOf(menu.RewardPanel()->transform());
        return !inCarPanel;
    });
    return inCarPanel;
}

}  // namespace client
