/*
 * Ties the presentation component types to the strings they are registered under, all in one
 * function that fills the registry it is given. Register is a template taking the concrete type,
 * which is why the header of each component is included here. One authoring rule is added beside
 * the types, for the advertisement control of LevelPlate.
 */
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "frame/ads/AdButton.h"
#include "presentation/BalanceView.h"
#include "presentation/BeeAnimation.h"
#include "presentation/BoxAnimation.h"
#include "presentation/BuildAnimation.h"
#include "presentation/BusAnimation.h"
#include "presentation/CarConsumerGathererView.h"
#include "presentation/ConsumerGathererView.h"
#include "presentation/DissapearAnimation.h"
#include "presentation/LevelPlate.h"
#include "presentation/WelcomeBackCard.h"
#include "presentation/MoneyNotification.h"
#include "presentation/Options.h"
#include "presentation/Settings.h"
#include "presentation/OrderPanel.h"
#include "presentation/PlantAnimation.h"
#include "presentation/Progressbar.h"
#include "presentation/PunchAnimation.h"
#include "presentation/SBDemoRotate.h"
#include "presentation/TableOrdersView.h"
#include "presentation/tapMenu.h"
#include "presentation/UIMenu.h"
#include "presentation/UINotificationAnimation.h"
#include "presentation/UpgradePlaneBuildAnimation.h"
#include "presentation/VertexColorToonLight.h"

// A new component of this folder needs its include above and a line here. The string is written
// out by hand and does not follow a rename of the class; here each one repeats the class name
// exactly, lower-case first letter of tapMenu included.
void RegisterPresentationComponents(engine::ComponentRegistry& registry) {
    registry.Register<MoneyNotification>("MoneyNotification");
    registry.Register<Progressbar>("Progressbar");
    registry.Register<UIMenu>("UIMenu");
    registry.Register<BoxAnimation>("BoxAnimation");
    registry.Register<ConsumerGathererView>("ConsumerGathererView");
    registry.Register<BuildAnimation>("BuildAnimation");
    registry.Register<PlantAnimation>("PlantAnimation");
    registry.Register<UpgradePlaneBuildAnimation>("UpgradePlaneBuildAnimation");
    registry.Register<DissapearAnimation>("DissapearAnimation");
    registry.Register<PunchAnimation>("PunchAnimation");
    registry.Register<BusAnimation>("BusAnimation");
    registry.Register<LevelPlate>("LevelPlate");
    registry.Register<WelcomeBackCard>("WelcomeBackCard");
    // The rule looks at one plate at a time and hands AdButton::Require the field's name and the
    // object that _adButton sits on. A plate with no button assigned passes nullptr instead of
    // being dereferenced. Calling gameObject() on the button needs the full engine::Button type,
    // which LevelPlate.h only declares, hence the Button.h include.
    registry.AddRule<LevelPlate>("the doubled collect pays with an advertisement", [](LevelPlate& plate, engine::AuthoringContext& context) {
        ::AdButton::Require(context, "_adButton", plate.AdButton() ? &plate.AdButton()->gameObject() : nullptr);
    });
    registry.Register<UINotificationAnimation>("UINotificationAnimation");
    registry.Register<BeeAnimation>("BeeAnimation");
    registry.Register<SBDemoRotate>("SBDemoRotate");
    registry.Register<VertexColorToonLight>("VertexColorToonLight");
    registry.Register<OrderPanel>("OrderPanel");
    registry.Register<CarConsumerGathererView>("CarConsumerGathererView");
    registry.Register<TableOrdersView>("TableOrdersView");
    registry.Register<tapMenu>("tapMenu");
    registry.Register<Options>("Options");
    registry.Register<Settings>("Settings");
    registry.Register<BalanceView>("BalanceView");
}
