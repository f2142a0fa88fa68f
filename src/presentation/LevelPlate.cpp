/*
 * Shows a LevelModel on a plate as locked, barely begun, counting down or ready to collect.
 * Setup() picks the state, then ChangeTimer() runs the countdown tick by tick and brings the
 * buttons back at its end. The time left and the moment the plate was hidden are kept in the model
 * and saved, so OnEnable() can take off the time away. While the plate is hidden, a timer on the
 * map's component raises the notification instead. The collect buttons only pass the level to the
 * map; GatherReward() starts the next wait.
 */
#include "presentation/LevelPlate.h"

#include <algorithm>
#include <string>

#include "frame/save/Saver.h"
#include "frame/utilities/Convertor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/persistence/Clock.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "frame/ads/AdButton.h"

namespace {

// Progress is a fraction, so this is 1%: below it a level has no countdown, no buttons and no
// notification.
constexpr float kEarningProgress = 0.01f;

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

LevelPlate::LevelPlate() = default;
LevelPlate::~LevelPlate() = default;

void LevelPlate::Fields(engine::FieldVisitor& v) {
    v.Field("_slider", _slider);
    v.Field("_compliteText", _compliteText);
    v.Field("_rewardText", _rewardText);
    v.Field("_timerTextToReward", _timerTextToReward);
    v.Field("_timerObject", _timerObject);
    v.Field("_lockedObject", _lockedObject);
    v.Field("_unlockedObject", _unlockedObject);
    v.Field("_icon", _icon);
    v.Field("_moneyButton", _moneyButton);
    v.Field("_adButton", _adButton);
    v.Field("_notification", _notification);
}

void LevelPlate::Awake() {
    _timer = std::make_unique<CoroutineWrapper::TimerWithProbability>(*this, [this] { ChangeTimer(); }, 1.f, 1.f);
    if (_moneyButton) _moneyButton->onClick.Subscribe(this, &LevelPlate::Collect);
    // The doubled collect pays once an advertisement has played.
    if (::AdButton* ad = ::AdButton::On(_adButton ? &_adButton->gameObject() : nullptr))
        ad->GrantedEvent.Subscribe(this, &LevelPlate::CollectDoubled);
}

void LevelPlate::Collect() {
    if (_levelMap && _model) _levelMap->GatherOfflineMoney(_model->Level());
}

void LevelPlate::CollectDoubled() {
    if (_levelMap && _model) _levelMap->GatherOfflineMoneyWithAds(_model->Level());
}

void LevelPlate::Setup(std::shared_ptr<LevelModel> model) {
    if (!model || !model->IsUnlcok()) {
        SetLockState(true);
        TurnButtons(false);
        // Without a model, the collect, save and countdown methods all return without doing
        // anything.
        _model.reset();
        return;
    }
    SetLockState(false);
    // Set before the object is activated, because OnEnable() works on the model's times.
    _model = std::move(model);
    gameObject().SetActive(true);
    const float progress = _model->Progress();
    // Both numbers are cut, not rounded: progress 0.257 with a reward of 200 gives "+51" and "25%
    // completed".
    if (_rewardText)
        _rewardText->SetText("<sprite=0>+" + std::to_string(static_cast<std::int32_t>(progress * static_cast<float>(_model->Reward()))));
    if (_slider) _slider->SetFillAmount(progress);
    if (_compliteText) _compliteText->SetText(std::to_string(static_cast<std::int32_t>(progress * 100.f)) + "% completed");
    if (progress < kEarningProgress) {
        Show(_timerObject, false);
        TurnButtons(false);
        return;
    }
    if (_model->TimeToReward() > 0) {
        TurnButtons(false);
        Show(_timerObject, true);
        ChangeTimer();
    } else {
        Show(_timerObject, false);
        TurnButtons(true);
    }
}

void LevelPlate::SetLockState(bool locked) {
    if (_icon) _icon->SetColor(locked ? engine::Color{0.f, 0.f, 0.f, 1.f} : engine::Color{1.f, 1.f, 1.f, 1.f});
    Show(_unlockedObject, !locked);
    Show(_lockedObject, locked);
}

void LevelPlate::TurnButtons(bool value) {
    if (_moneyButton) _moneyButton->gameObject().SetActive(value);
    if (_adButton) _adButton->gameObject().SetActive(value);
}

void LevelPlate::ChangeTimer() {
    // A tick that still comes after Setup() dropped the model ends here and does not start the
    // timer again.
    if (!_model) return;
    if (_model->TimeToReward() <= 0) {
        TurnButtons(true);
        Show(_timerObject, false);
        if (_timer) _timer->Stop();
        TurnNotification();
    } else {
        if (_timerTextToReward) _timerTextToReward->SetText(Convertor::ConvertSecondsToHMSString(_model->TimeToReward()));
        // The label shows the time before the subtraction. From 2 it shows 2 and stores 1, the
        // next tick shows 1 and stores 0, and the one after that turns the buttons on.
        _model->SetTimeToReward(_model->TimeToReward() - 1);
        if (_timer) _timer->Start();
    }
    SaveModel();
}

void LevelPlate::TurnNotification() {
    if (_model && _model->Progress() >= kEarningProgress) Show(_notification, true);
}

void LevelPlate::SaveModel() const {
    // Each level is saved under its own name, such as "Level3" for level 3. The call is
    // asynchronous and its result is not waited for.
    if (_model) (void)SaveSystem::Saver::SaveAsync(*this, *_model, "Level" + std::to_string(_model->Level()));
}

void LevelPlate::GatherReward() {
    if (!_model) return;
    TurnButtons(false);
    Show(_timerObject, true);
    _model->SetTimeToReward(_model->MaxTimeToReward());
    SaveModel();
    // Shows the full wait and takes the first second off at once. If the full wait is 0, this same
    // call brings the buttons straight back.
    ChangeTimer();
}

void LevelPlate::OnEnable() {
    // Stopped before the early return: once the plate is visible, its own countdown takes over.
    if (_notificationTimer) _notificationTimer->Stop();
    if (!_model || !_model->IsUnlcok() || _model->Progress() < kEarningProgress) return;
    if (_model->ExitTime() != engine::DateTime{}) {
        // With 300 seconds left and 120 away, 180 remain; after 400 away the result is -100, and
        // ChangeTimer() makes the reward ready at once. The sum is done in 64 bits and clamped so
        // that the cast back to 32 bits cannot overflow. A default ExitTime means no exit was
        // recorded, so nothing is taken off.
        const std::int64_t left = static_cast<std::int64_t>(_model->TimeToReward()) -
                                  Convertor::CalculateTimeSpanToCurrentMomentInSeconds(_model->ExitTime());
        // A clock set back makes the time away negative: the countdown never
        // runs longer than a full wait.
        _model->SetTimeToReward(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(left, INT32_MIN, std::max<std::int32_t>(_model->MaxTimeToReward(), 0))));
    }
    if (_timer) _timer->Stop();
    ChangeTimer();
}

void LevelPlate::OnDisable() {
    if (!_model) return;
    // Recorded together with the time left, as OnEnable() needs the pair to work out what remains.
    _model->SetExitTime(engine::Clock::Now());
    SaveModel();
    // During an unload the state is saved but no timer is started on a map that is going away too.
    if (scene().IsUnloading()) return;
    if (_model->TimeToReward() > 0 && _levelMap && !_levelMap->MapComponent().IsDestroyed()) {
        // The map's own component keeps counting while this plate is hidden.
        _notificationTimer = std::make_unique<CoroutineWrapper::Timer>(
            _levelMap->MapComponent(), [this] { TurnNotification(); }, static_cast<float>(_model->TimeToReward()), false);
        _notificationTimer->Start();
    } else {
        TurnNotification();
    }
}

void LevelPlate::OnDestroy() {
    // Its callback captures this plate but it runs on the map's component, so it must not outlive
    // the plate.
    _notificationTimer.reset();
    // The button may have been destroyed before the plate, so its object is asked for only while
    // it still exists.
    if (::AdButton* ad = ::AdButton::On(_adButton && !_adButton->IsDestroyed() ? &_adButton->gameObject() : nullptr))
        ad->GrantedEvent.Unsubscribe(this, &LevelPlate::CollectDoubled);
    if (!_model) return;
    _model->SetExitTime(engine::Clock::Now());
    SaveModel();
}
