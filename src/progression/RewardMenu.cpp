#include "progression/RewardMenu.h"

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
    v.Field("_buttonDouble", _buttonDouble);
    v.Field("_quest", _quest);
    v.Field("_rewardMoney", _rewardMoney);
    v.Field("_rewardDescription", _rewardDescription);
    v.Field("_questIcon", _questIcon);
    v.Field("_durationToShowGatherButton", _durationToShowGatherButton, engine::Range{0, 3600});
}

void RewardMenu::Awake() {
    _showButton = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return ShowButtonLater(); });
    if (_buttonReward && (_collect = _buttonReward->GetComponent<engine::Button>()))
        _collect->onClick.Subscribe(this, &RewardMenu::TakePlain);
    if (_buttonDouble && (_double = _buttonDouble->GetComponent<engine::Button>()))
        _double->onClick.Subscribe(this, &RewardMenu::TakeDoubled);
}

void RewardMenu::OnDestroy() {
    if (_collect && !_collect->IsDestroyed()) _collect->onClick.Unsubscribe(this, &RewardMenu::TakePlain);
    if (_double && !_double->IsDestroyed()) _double->onClick.Unsubscribe(this, &RewardMenu::TakeDoubled);
}

engine::Routine RewardMenu::ShowButtonLater() {
    co_await engine::WaitForSecondsRealtime{_durationToShowGatherButton};
    if (_buttonReward) _buttonReward->SetActive(true);
}

void RewardMenu::OpenGatherRewardMenu(const std::string& rewardText, const std::string& reward,
                                      const std::string& sprite) {
    if (_buttonReward) _buttonReward->SetActive(true);
    if (_rewardPanel) _rewardPanel->SetActive(true);
    if (_rewardDescription) _rewardDescription->SetText(rewardText.empty() ? kAllDoneText : kDescriptionPrefix + rewardText);
    if (_rewardMoney) _rewardMoney->SetText(reward);
    if (_questIcon) _questIcon->SetSprite(sprite);
    if (_showButton) _showButton->Start();
}

bool RewardMenu::IsOpen() const { return _rewardPanel && _rewardPanel->ActiveSelf(); }

void RewardMenu::Take(float modifier) {
    if (!IsOpen()) return;
    if (_showButton) _showButton->Stop();
    _rewardPanel->SetActive(false);
    if (_quest) {
        _quest->GatherReward(modifier);
        _quest->CloseRewardMenu();
    }
    GatherEvent.Invoke(modifier);
}
