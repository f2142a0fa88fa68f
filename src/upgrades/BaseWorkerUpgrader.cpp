/*
 * Runs the upgrade station of a building and its hired helper. Two info objects, one for each,
 * carry out the upgrades that the panel buttons ask for. A helper is hired through the hiring
 * place's event, by direct payment, or again in Awake when the record or the place says it was
 * bought; these ways all end in CreateAssistant. A successful helper upgrade also closes the menu,
 * stops the player and sends the follow camera to the worker and back.
 */
#include "upgrades/BaseWorkerUpgrader.h"

#include <cmath>

#include "gatherers/PlayerGatherer.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/camera/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "presentation/UIMenu.h"
#include "purchases/HiringWorkerPlace.h"
#include "staff/BaseWorkerAI.h"
#include "storages/BodyComponent.h"
#include "upgrades/UpgradePanel.h"

BaseWorkerUpgrader::~BaseWorkerUpgrader() = default;

void BaseWorkerUpgrader::Fields(engine::FieldVisitor& v) {
    BaseUpgrader::Fields(v);
    v.Field("_buildingInfo", _buildingInfo);
    v.Field("_helperWorkerInfo", _helperWorkerInfo);
    v.Field("_worker", _worker);
    v.Field("_characterUpgraderParticle", _characterUpgraderParticle);
}

void BaseWorkerUpgrader::Constructor(Player* player, DirectCamera* dCamera, FollowCamera* fCamera,
                                     UIMenu* menu) {
    _player = player;
    _directCamera = dCamera;
    _followCamera = fCamera;
    _menu = menu;
    // Read before a camera trip changes the speed, so that TargetToDinamic can put it back at the
    // end.
    _standingSpeed = fCamera ? fCamera->CameraSpeed() : 0.f;
    _buildingInfo.Constructor(player);
    _helperWorkerInfo.Constructor(player);
}

void BaseWorkerUpgrader::Inject(engine::Container& container) {
    // A level may lack some of these, which is why the methods below test the cameras, the menu
    // and the player before using them.
    Constructor(container.TryResolve<Player>(), container.TryResolve<DirectCamera>(),
                container.TryResolve<FollowCamera>(), container.TryResolve<UIMenu>());
}

void BaseWorkerUpgrader::Awake() {
    BeforeInit();
    // Done in Awake so that the building has its saved level before its Start. ShelfStorage, for
    // one, takes its whole layout as capacity there unless a capacity was given first.
    _buildingInfo.SetUpgradableObject(BuildingObject(), this, gameObject().Path() + "/building");
    _buildingInfo.Init(BuildingRecordName());
    _helperWorkerInfo.SetUpgradableObject(_worker, this, gameObject().Path() + "/worker");
    _helperWorkerInfo.Init(WorkerRecordName());
    BindButtons();
    // Subscribes Activate and not CreateAssistant, so that a paid place raises IntermediateEvent
    // as well.
    if (_hiringPlace) _hiringPlace->CompleteHiringEvent.Subscribe(this, &BaseWorkerUpgrader::Activate);
    // A hiring place restored before this station raised its event unheard.
    if (_buildingInfo.Model().WithAssistant() || (_hiringPlace && _hiringPlace->IsBought())) CreateAssistant();
}

void BaseWorkerUpgrader::Start() { _buildingInfo.ShowPlate(); }

void BaseWorkerUpgrader::OnDestroy() {
    // The place may be destroyed before the station, so the handler is removed only while the
    // place still exists.
    if (_hiringPlace && !_hiringPlace->IsDestroyed())
        _hiringPlace->CompleteHiringEvent.Unsubscribe(this, &BaseWorkerUpgrader::Activate);
}

void BaseWorkerUpgrader::BindButtons() {
    // Panels and their money buttons are optional; an upgrade without one simply gets no handler.
    auto bind = [](UpgradePanel* panel, auto&& action) {
        if (panel && panel->ButtonMoney()) panel->ButtonMoney()->onClick.Subscribe(std::forward<decltype(action)>(action));
    };
    bind(_buildingInfo.SpeedUpgradeInfo().GetUpgradePanel(), [this] { UpgradeBuildingSpeed(); });
    bind(_buildingInfo.CapacityUpgradeInfo().GetUpgradePanel(), [this] { UpgradeBuildingCapacity(); });
    bind(_helperWorkerInfo.SpeedUpgradeInfo().GetUpgradePanel(), [this] { UpgradeAssistantSpeed(); });
    bind(_helperWorkerInfo.CapacityUpgradeInfo().GetUpgradePanel(), [this] { UpgradeAssistantCapacity(); });
}

void BaseWorkerUpgrader::OnTriggerEnter(engine::Collider& other) {
    // Leaving the volume does not clear _player, so the buttons still have somebody to charge
    // after the player has walked off.
    if (Player* player = BodyComponent<Player>(other)) _player = player;
}

void BaseWorkerUpgrader::OnTriggerExit(engine::Collider& other) {
    if (BodyComponent<Player>(other)) Deactivate();
}

// Charges nothing: when the hiring place raises its event, the payment is already complete.
void BaseWorkerUpgrader::Activate() {
    IntermediateEvent.Invoke();
    CreateAssistant();
}

void BaseWorkerUpgrader::TryCreateAssistant() {
    if (!_player || !_player->Gatherer()) return;
    PlayerGatherer& wallet = *_player->Gatherer();
    // The exact price is enough: 80 money at a cost of 80 leaves 0 and passes, while 50 leaves -30
    // and stops here.
    if (wallet.Money() - _createAssistantCost < 0) return;
    const std::int32_t before = wallet.Money();
    wallet.Pay(_createAssistantCost);
    // An unchanged balance shows that the payment did not go through, so nobody is hired. A free
    // helper leaves the balance unchanged too, hence the test for a cost of 0.
    if (_createAssistantCost != 0 && wallet.Money() == before) return;
    CreateAssistant();
    _buildingInfo.SaveModel();
}

// May run more than once, for instance from Awake and later from the place's event. The steps that
// show and save the helper can be repeated; _hired limits the cue and the trace entry to the first
// call.
void BaseWorkerUpgrader::CreateAssistant() {
    const bool first = !_hired;
    _hired = true;
    if (_worker) _worker->gameObject().SetActive(true);
    _helperWorkerInfo.ShowPlate();
    // Awake reads this flag back to restore the helper in the next session, so it is saved at
    // once.
    _buildingInfo.Model().SetWithAssistant(true);
    _buildingInfo.SaveModel();
    if (first) engine().Cues().Raise(engine::Cue::WorkerHired, _worker ? _worker->transform().Position() : transform().Position());
    engine::TraceLog& trace = engine().Trace();
    if (first && trace.Enabled())
        trace.Emit(engine::trace::Hired, {{"place", _hiringPlace ? _hiringPlace->gameObject().Path() : std::string()},
                                          {"worker", _worker ? _worker->gameObject().Path() : std::string()}});
}

// Building upgrades move no camera here; they only report whether the purchase succeeded.
bool BaseWorkerUpgrader::UpgradeBuildingSpeed() { return _buildingInfo.UpgradeSpeed(_player); }
bool BaseWorkerUpgrader::UpgradeBuildingCapacity() { return _buildingInfo.UpgradeCapacity(_player); }

void BaseWorkerUpgrader::UpgradeAssistantSpeed() {
    // The upgrade is tried even when no worker is set; the camera trip needs both a successful
    // purchase and a worker to look at.
    if (_helperWorkerInfo.UpgradeSpeed(_player) && _worker) TargetToDinamic(&_worker->transform());
}

void BaseWorkerUpgrader::UpgradeAssistantCapacity() {
    if (_helperWorkerInfo.UpgradeCapacity(_player) && _worker) TargetToDinamic(&_worker->transform());
}

// The menu and its object go while the camera shows the upgrade (the upgrade
// menu closes with it), so no second press starts a second flight; the quest
// brings the menu back when the camera is done.
void BaseWorkerUpgrader::CloseMenu() {
    if (!_menu) return;
    _menu->Close();
    _menu->gameObject().SetActive(false);
}

// For a target that stands still: the director camera takes over the view, so the follow camera is
// switched off to keep the two from competing. Neither it nor the player's mover is switched on
// again here.
void BaseWorkerUpgrader::TargetTo(engine::Transform* target) {
    CloseMenu();
    if (_directCamera) _directCamera->AddTarget(target, true);
    if (_followCamera) _followCamera->SetEnabled(false);
    if (_player && _player->Mover()) _player->Mover()->Disable();
}

// A walking worker cannot be flown to: the follow camera goes after it and
// comes back, timed like one of the director's looks.
void BaseWorkerUpgrader::TargetToDinamic(engine::Transform* target) {
    CloseMenu();
    if (_followCamera) _followCamera->SetEnabled(false);
    if (_player && _player->Mover()) _player->Mover()->Disable();
    if (!_directCamera || !_followCamera || !_player) return;
    const engine::Vector3 d3 = target->Position() - _player->transform().Position();
    const float d = std::sqrt(d3.x * d3.x + d3.y * d3.y + d3.z * d3.z);
    constexpr float s = 2.f;
    const float before = _directCamera->BeforeMovingDuration();
    const float look = _directCamera->LookingDuration();
    // A speed of zero or less counts as 1, which keeps the division below valid.
    const float speed = _directCamera->Speed() > 0.f ? _directCamera->Speed() : 1.f;
    // Travel time is distance over speed, with s as a factor: 12 units at speed 3 take 12 / (3 x
    // 2) = 2 seconds. The same s is the follow camera's speed on the trip, so changing it alters
    // both.
    const float travel = d / (speed * s);
    // Hung on the worker at zero offset, so the effect moves along if the worker keeps walking
    // before it plays.
    if (_characterUpgraderParticle) {
        _characterUpgraderParticle->transform().SetParent(target, false);
        _characterUpgraderParticle->transform().SetLocalPosition({0.f, 0.f, 0.f});
    }
    // Local copies let the callbacks below capture plain values and not the station itself, since
    // they run long after this method has returned.
    FollowCamera* follow = _followCamera;
    DirectCamera* director = _directCamera;
    engine::Transform* home = &_player->transform();
    engine::ParticleSystem* particle = _characterUpgraderParticle;
    const float standing = _standingSpeed;
    auto follows = [follow](engine::Transform* who, float cameraSpeed) {
        follow->ChangeSpeed(cameraSpeed);
        follow->ChangeTarget(who);
        follow->SetEnabled(true);
    };
    auto& tweens = engine().Tweens();
    engine::SequenceHandle seq = tweens.Sequence();
    // The steps run one after another. With before = 0.5, travel = 2 and look = 1, the camera sets
    // off at 0.5 s, arrives at 2.5, the particle plays at 3, the view widens back from 3.5, the
    // way home starts at 4 and all ends at 6.
    seq.AppendInterval(before)
        .AppendCallback([=] { follows(target, s); })
        .AppendInterval(travel)
        .AppendCallback([=, &tweens] {
            director->InvokeAchieveEvent();
            // The field of view changes over half a look, exactly the interval that follows, so it
            // has settled when the particle plays.
            if (director->Camera())
                tweens.To([director] { return director->Camera()->FieldOfView(); },
                          [director](float fov) { director->Camera()->SetFieldOfView(fov); }, director->FinishTargetFOV(),
                          look / 2.f);
            follows(target, s);
        })
        .AppendInterval(look / 2.f)
        .AppendCallback([particle] {
            if (particle) particle->Play();
        })
        .AppendInterval(look / 2.f)
        .AppendCallback([=, &tweens] {
            // Returns the field of view to its starting value before the camera turns for home.
            if (director->Camera())
                tweens.To([director] { return director->Camera()->FieldOfView(); },
                          [director](float fov) { director->Camera()->SetFieldOfView(fov); }, director->StartTargetFOV(),
                          look / 2.f);
        })
        .AppendInterval(look / 2.f)
        .AppendCallback([=] { follows(home, s); })
        .AppendInterval(travel)
        .AppendCallback([=] {
            // Back at the player, the camera regains its usual speed; otherwise it would go on
            // following at s.
            follows(home, standing);
            director->FinishCameraMovement();
        });
}
