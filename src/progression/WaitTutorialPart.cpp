/*
 * Runs a short camera scene in stages: StartTutorPart stops the player and starts a timer, SetUp
 * moves the camera and begins the step proper, OnFirstOrder completes it, and GiveBackControl
 * undoes the changes after a tween delay. Each stage sets off or subscribes to the next, so the
 * player's mover stays disabled until the last one runs.
 */
#include "progression/WaitTutorialPart.h"

#include "customers/ConsumerGenerator.h"
#include "customers/OrderLoader.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"

WaitTutorialPart::WaitTutorialPart() = default;
WaitTutorialPart::~WaitTutorialPart() = default;

void WaitTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_followCameraSpeed", _followCameraSpeed);
    v.Field("_waitTimeBeforeTargetOnConsumer", _waitTimeBeforeTargetOnConsumer);
    v.Field("_waitTimeAfterStartQuest", _waitTimeAfterStartQuest);
    v.Field("_orderLoader", _orderLoader);
    v.Field("_player", _player);
    v.Field("_followCamera", _followCamera);
    v.Field("_directCamera", _directCamera);
    v.Field("_consumerGenerator", _consumerGenerator);
    v.Field("_spawnPointBeforeComplete", _spawnPointBeforeComplete);
    v.Field("_spawnPointAfterComplete", _spawnPointAfterComplete);
}

engine::GameObject* WaitTutorialPart::TargetObject() const { return &gameObject(); }

void WaitTutorialPart::Awake() {
    BaseTutorialPart::Awake();
    // Read before SetUp overwrites the camera's speed; GiveBackControl puts this value back.
    if (_followCamera) _standartFollowCameraSpeed = _followCamera->CameraSpeed();
    // A step already complete when the level loads skips the scene's spawn point, since
    // GiveBackControl will not run to switch it.
    if (_consumerGenerator)
        _consumerGenerator->SetStartPos(IsComplite() ? _spawnPointAfterComplete : _spawnPointBeforeComplete);
    _startTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { SetUp(); },
                                                            _waitTimeBeforeTargetOnConsumer, false);
}

void WaitTutorialPart::OnDestroy() {
    // The pending tween captures this and outlives a disabled component, so it must be killed
    // before the object goes.
    _after.Kill();
    BaseTutorialPart::OnDestroy();
}

// The base start is left to SetUp, so the step does not count as started during the first wait.
void WaitTutorialPart::StartTutorPart() {
    if (_player && _player->Mover()) _player->Mover()->Disable();
    if (_startTimer) _startTimer->Start();
    if (_directCamera) _directCamera->Clear();
}

void WaitTutorialPart::SetUp() {
    BaseConsumerGenerator* generator = _orderLoader ? _orderLoader->ConsumerGenerator() : nullptr;
    if (_followCamera) {
        // With no customer yet the camera keeps its present target, but its speed still changes
        // and it is still enabled.
        if (generator && !generator->Consumers().empty())
            _followCamera->ChangeTarget(&generator->Consumers().front()->transform());
        _followCamera->ChangeSpeed(_followCameraSpeed);
        _followCamera->SetEnabled(true);
    }
    if (_orderLoader) {
        _orderLoader->StartQuestEvent.Unsubscribe(this, &WaitTutorialPart::OnFirstOrder);
        _orderLoader->StartQuestEvent.Subscribe(this, &WaitTutorialPart::OnFirstOrder);
    }
    BaseTutorialPart::StartTutorPart();
}

void WaitTutorialPart::OnFirstOrder() {
    // Later orders must not complete the step again or restart the pause before control returns.
    if (_orderLoader) _orderLoader->StartQuestEvent.Unsubscribe(this, &WaitTutorialPart::OnFirstOrder);
    Activate();
    if (_followCamera && _player) _followCamera->ChangeTarget(&_player->transform());
    // The step component may be switched off by its controller once it has
    // handed over, so the pause runs as a tween, which does not stop with it.
    _after.Kill();
    _after = engine().Tweens().Sequence();
    _after.AppendInterval(_waitTimeAfterStartQuest).AppendCallback([this] { GiveBackControl(); });
}

// Runs once the pause ends. The spawn point changes on _consumerGenerator, a separate reference
// from the order loader's generator that SetUp reads.
void WaitTutorialPart::GiveBackControl() {
    if (_followCamera) _followCamera->ChangeSpeed(_standartFollowCameraSpeed);
    if (_player && _player->Mover()) _player->Mover()->Enable();
    if (_consumerGenerator) _consumerGenerator->SetStartPos(_spawnPointAfterComplete);
}
