/*
 * Shows a bonus offer and reports how it was taken. Opening the menu fills and shows the panel and
 * starts a timer that reveals the plain-take button later. Both buttons end in Take(), which
 * closes the offer and raises GatherEvent with 1 or 2.
 */
#include "progression/BonusRewardMenu.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "frame/ads/AdButton.h"

BonusRewardMenu::BonusRewardMenu() = default;
BonusRewardMenu::~BonusRewardMenu() = default;

void BonusRewardMenu::Fields(engine::FieldVisitor& v) {
    v.Field("_rewardPanel", _rewardPanel);
    v.Field("_buttonIntersition", _buttonIntersition);
    v.Field("_buttonReward", _buttonReward);
    v.Field("_rewardDescription", _rewardDescription);
    v.Field("_questIcon", _questIcon);
    v.Field("_durationToShowGatherButton", _durationToShowGatherButton, engine::Range{0, 3600});
}

void BonusRewardMenu::Awake() {
    _showButton = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return ShowButtonLater(); });
    // The doubled take pays once an advertisement has played.
    if (AdButton* ad = AdButton::On(_buttonReward ? &_buttonReward->gameObject() : nullptr))
        ad->GrantedEvent.Subscribe(this, &BonusRewardMenu::TakeDoubled);
    if (_buttonIntersition) _buttonIntersition->onClick.Subscribe(this, &BonusRewardMenu::TakePlain);
}

void BonusRewardMenu::OnDestroy() {
    // Either button may be destroyed before this menu, so each is checked before its events are
    // touched.
    if (AdButton* ad = AdButton::On(_buttonReward && !_buttonReward->IsDestroyed() ? &_buttonReward->gameObject() : nullptr))
        ad->GrantedEvent.Unsubscribe(this, &BonusRewardMenu::TakeDoubled);
    if (_buttonIntersition && !_buttonIntersition->IsDestroyed())
        _buttonIntersition->onClick.Unsubscribe(this, &BonusRewardMenu::TakePlain);
}

engine::Routine BonusRewardMenu::ShowButtonLater() {
    // Counts real seconds, so a paused or slowed game clock does not hold the button back.
    co_await engine::WaitForSecondsRealtime{_durationToShowGatherButton};
    if (_buttonIntersition) _buttonIntersition->gameObject().SetActive(true);
}

void BonusRewardMenu::OpenGatherRewardMenu(const std::string& rewardText, const std::string& sprite) {
    if (_buttonReward) _buttonReward->gameObject().SetActive(true);
    if (_rewardPanel) _rewardPanel->SetActive(true);
    if (_rewardDescription) _rewardDescription->SetText(kDescriptionPrefix + rewardText);
    if (_questIcon) _questIcon->SetSprite(sprite);
    if (_showButton) _showButton->Start();
}

bool BonusRewardMenu::IsOpen() const { return _rewardPanel && _rewardPanel->ActiveSelf(); }

void BonusRewardMenu::Take(float modifier) {
    // The open panel is the guard against double payment: a second click finds it closed and
    // raises nothing. Without a panel no take counts.
    if (!IsOpen()) return;
    // Stopped before the button is hidden, or a running wait could show it again after the offer
    // closed.
    if (_showButton) _showButton->Stop();
    _rewardPanel->SetActive(false);
    if (_buttonIntersition) _buttonIntersition->gameObject().SetActive(false);
    GatherEvent.Invoke(modifier);
}
