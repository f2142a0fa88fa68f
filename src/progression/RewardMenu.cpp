/*
 * Shows the reward card and takes the reward once per opening, by press or by timer. Opening fills
 * the card, notes the unscaled time and starts the timed routines. The button and the timer both
 * end in Take, which closes the panel, has the quest pay and then raises GatherEvent. Whether the
 * card is open is read from the panel object itself, so hiding the panel elsewhere also makes a
 * later Take do nothing.
 */
#include "progression/RewardMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Quest.h"

RewardMenu::RewardMenu() = default;
RewardMenu::~RewardMenu() = default;

void RewardMenu::Fields(engine::FieldVisitor& v) {
    v.Field("_rewardPanel", _rewardPanel);
    v.Field("_buttonReward", _buttonReward);
    v.Field("_quest", _quest);
    v.Field("_rewardMoney", _rewardMoney);
    v.Field("_rewardDescription", _rewardDescription);
    v.Field("_questIcon", _questIcon);
    v.Field("_durationToShowGatherButton", _durationToShowGatherButton, engine::Range{0, 3600});
    v.Field("_collectByItselfAfter", _collectByItselfAfter, engine::Range{0, 3600});
}

// Until this has run, both routines are null and the button is not subscribed: the card can open,
// but nothing here would take it.
void RewardMenu::Awake() {
    _showButton = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return ShowButtonLater(); });
    _collectLater = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return CollectByItself(); });
    if (_buttonReward && (_collectButton = _buttonReward->GetComponent<engine::Button>()))
        _collectButton->onClick.Subscribe(this, &RewardMenu::TakePlain);
}

engine::Routine RewardMenu::ShowButtonLater() {
    co_await engine::WaitForSecondsRealtime{_durationToShowGatherButton};
    if (_buttonReward) _buttonReward->SetActive(true);
}

engine::Routine RewardMenu::CollectByItself() {
    co_await engine::WaitForSecondsRealtime{_collectByItselfAfter};
    Take(1.f);
}

// Opened at 100 with a delay of 5, it returns 2 at time 103 and 0 from 105 on.
float RewardMenu::CollectsByItselfIn() const {
    if (!IsOpen() || _collectByItselfAfter <= 0.f) return 0.f;
    const double left = _openedAt + _collectByItselfAfter - engine().UnscaledTime();
    return left > 0.0 ? static_cast<float>(left) : 0.f;
}

void RewardMenu::OpenGatherRewardMenu(const std::string& rewardText, const std::string& reward,
                                      const std::string& sprite) {
    if (_buttonReward) _buttonReward->SetActive(true);
    if (_rewardPanel) _rewardPanel->SetActive(true);
    if (_rewardDescription) _rewardDescription->SetText(rewardText.empty() ? kAllDoneText : kDescriptionPrefix + rewardText);
    if (_rewardMoney) _rewardMoney->SetText(reward);
    if (_questIcon) _questIcon->SetSprite(sprite);
    if (_showButton) _showButton->Start();
    _openedAt = engine().UnscaledTime();
    if (_collectLater && _collectByItselfAfter > 0.f) _collectLater->Start();
}

// Without a panel this is false, so Take never pays.
bool RewardMenu::IsOpen() const { return _rewardPanel && _rewardPanel->ActiveSelf(); }

void RewardMenu::Take(float modifier) {
    if (!IsOpen()) return;
    if (_showButton) _showButton->Stop();
    if (_collectLater) _collectLater->Stop();
    // Hidden before the quest is called, so a Take arriving during the payout stops at the IsOpen
    // check and cannot pay twice.
    _rewardPanel->SetActive(false);
    if (_quest) {
        _quest->GatherReward(modifier);
        _quest->CloseRewardMenu();
    }
    GatherEvent.Invoke(modifier);
}
