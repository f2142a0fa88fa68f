/*
 * Raises the building in two stages: Buy() places the player, hides the plot and starts the
 * animation, and OnAnimationFinished makes the result solid. The place's own object stays active
 * in between, and _animationFinished and _hideWhenFinished settle when it may go. A place restored
 * from its record skips both stages and switches everything at once.
 */
#include "purchases/BuildPlace.h"

#include "movement/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Text.h"
#include "presentation/BaseProceduralAnimation.h"

void BuildPlace::Fields(engine::FieldVisitor& v) {
    BaseBuyPlace::Fields(v);
    v.Field("_spawnPlace", _spawnPlace);
    v.Field("_building", _building);
    v.Field("_renderer", _renderer);
    v.Field("_orig", _orig);
    v.Field("_collidersObject", _collidersObject);
    v.Field("_withPlayerStop", _withPlayerStop);
}

void BuildPlace::Prepare() {
    if (Anim()) Anim()->FinishAnimEvent.Subscribe(this, &BuildPlace::OnAnimationFinished);
    if (_collidersObject) _collidersObject->SetActive(false);
}

void BuildPlace::OnDestroy() {
    if (IsBought()) DestroingEvent.Invoke();
    BaseBuyPlace::OnDestroy();
}

void BuildPlace::Buy() {
    InokeBuyEvent();
    if (Player* player = GetPlayer()) {
        if (_spawnPlace) {
            // An enabled agent keeps its own position on the navigation mesh, so it is moved with
            // Warp; writing the transform is only for a player without a working agent.
            if (auto* agent = player->gameObject().GetComponent<engine::NavMeshAgent>(); agent && agent->Enabled())
                agent->Warp(_spawnPlace->Position());
            else
                player->transform().SetPosition(_spawnPlace->Position());
        }
        if (_withPlayerStop) player->WatchAnimation(_building ? _building : &transform());
    }
    if (_renderer) _renderer->SetVisible(false);
    for (engine::Transform* shown : {_building, _orig}) {
        if (!shown) continue;
        shown->gameObject().SetActive(true);
        shown->SetLocalScale({0.f, 0.f, 0.f});
    }
    // The parts under the model root start at 0 as well, so none shows at full size once the root
    // begins to grow.
    if (_orig)
        for (engine::Transform* child : _orig->Children()) child->SetLocalScale({0.f, 0.f, 0.f});
    for (engine::Transform* child : transform().Children()) child->gameObject().SetActive(false);
    StopRoutines();
    SaveModel();
    HideLabel();
    SetEnabled(false);
    FinishBuild();
}

void BuildPlace::OnAnimationFinished() {
    _animationFinished = true;
    BuildEvent.Invoke();
    if (_collidersObject) {
        _collidersObject->SetActive(true);
        _collidersObject->transform().SetLocalScale({1.f, 1.f, 1.f});
    }
    if (_hideWhenFinished) gameObject().SetActive(false);
}

void BuildPlace::RestoreBought() {
    gameObject().SetActive(false);
    if (_building) _building->gameObject().SetActive(true);
    if (_collidersObject) _collidersObject->SetActive(true);
    if (_orig) _orig->gameObject().SetActive(true);
    StopRoutines();
}

// Leaving and the end of the animation can come in either order. If the animation is done the
// place goes now; if not, the flag leaves that to OnAnimationFinished, so the building is not cut
// off while rising.
void BuildPlace::LeftBought() {
    StopRoutines();
    if (_animationFinished)
        gameObject().SetActive(false);
    else
        _hideWhenFinished = true;
}
