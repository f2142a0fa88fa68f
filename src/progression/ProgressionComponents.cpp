/*
 * Makes the progression components known to the engine's registry under the type names that scene
 * data uses, and adds the authoring rules that check or wire them. A component added to this
 * folder needs its own Register call here before a scene can name it.
 */
#include "platform/scene/ComponentRegistry.h"
#include "progression/DropZone.h"
#include "progression/ActivationZoneTutorialPart.h"
#include "progression/AirArrowTutorPointer.h"
#include "progression/BuildTutorialPart.h"
#include "progression/ComplecsTutorialPart.h"
#include "progression/GatherTutorialPart.h"
#include "progression/GroundArrowTutorPointer.h"
#include "progression/Quest.h"
#include "progression/QuestPanel.h"
#include "progression/RewardTutorialPart.h"
#include "progression/StoreInResourceLoaderTutorialPart.h"
#include "progression/StoreInShelfTutorialPart.h"
#include "progression/TradeTutorialPart.h"
#include "progression/Tutorial.h"
#include "progression/UpgradeTutorialPart.h"
#include "progression/WaitTutorialPart.h"
#include "platform/ui/Button.h"
#include "frame/ads/AdButton.h"
#include "progression/BonusRewardMenu.h"
#include "progression/RewardMenu.h"
#include "progression/RewardSpawner.h"
#include "progression/SwitchCarRewardMenu.h"

void RegisterProgressionComponents(engine::ComponentRegistry& registry) {
    // The string is the "type" value in scene data, so changing one breaks the scenes that use it,
    // even if the class keeps its name.
    registry.Register<AirArrowTutorPointer>("AirArrowTutorPointer");
    registry.Register<GroundArrowTutorPointer>("GroundArrowTutorPointer");
    registry.Register<Tutorial>("Tutorial");
    registry.Register<Quest>("Quest");
    // This rule does more than check: it wires each step of the quest to its successor.
    Quest::AddAuthoringRules(registry);
    registry.Register<QuestPanel>("QuestPanel");
    registry.Register<ActivationZoneTutorialPart>("ActivationZoneTutorialPart");
    registry.Register<BuildTutorialPart>("BuildTutorialPart");
    registry.Register<ComplecsTutorialPart>("ComplecsTutorialPart");
    registry.Register<GatherTutorialPart>("GatherTutorialPart");
    registry.Register<RewardTutorialPart>("RewardTutorialPart");
    registry.Register<StoreInResourceLoaderTutorialPart>("StoreInResourceLoaderTutorialPart");
    registry.Register<StoreInShelfTutorialPart>("StoreInShelfTutorialPart");
    registry.Register<TradeTutorialPart>("TradeTutorialPart");
    registry.Register<UpgradeTutorialPart>("UpgradeTutorialPart");
    registry.Register<WaitTutorialPart>("WaitTutorialPart");
    registry.Register<RewardSpawner>("RewardSpawner");
    registry.Register<RewardMenu>("RewardMenu");
    registry.Register<BonusRewardMenu>("BonusRewardMenu");
    // The doubled take is reached through the AdButton's GrantedEvent alone, so a reward button
    // without that component would never pay.
    registry.AddRule<BonusRewardMenu>("the doubled take pays with an advertisement", [](BonusRewardMenu& menu, engine::AuthoringContext& context) {
        AdButton::Require(context, "_buttonReward", menu.ButtonReward() ? &menu.ButtonReward()->gameObject() : nullptr);
    });
    registry.Register<SwitchCarRewardMenu>("SwitchCarRewardMenu");
    registry.Register<DropZone>("DropZone");
    registry.AddRule<DropZone>("a drop zone marks one storage or one checkout", [](DropZone& zone, engine::AuthoringContext& context) {
        // The two tests are equal when both references are set or both are missing, and either
        // case is an error. With a storage alone they are true and false, and the rule passes.
        if ((zone.Storage() != nullptr) == (zone.Checkout() != nullptr))
            context.Error("_storage", "names a storage or (as _checkout) a checkout, exactly one of them");
        // IsLit() ignores _gives for a checkout, so the flag would have no effect there.
        if (zone.Checkout() && zone.Gives()) context.Error("_gives", "a checkout gives nothing to the farmer");
    });
}
