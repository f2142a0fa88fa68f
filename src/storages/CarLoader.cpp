#include "storages/CarLoader.h"

#include "gatherers/BaseGatherer.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedObjectsStack.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

void CarLoader::Awake() {
    ResourceLoader::Awake();
    SetMaxCount(GetMaxCount());
    for (auto& stack : Stacks()) stack->SuccessPushEvent.Subscribe(this, &CarLoader::OnSuccessGather);
}

void CarLoader::OnSuccess() {
    // Indexed: handing an item over may change who stands in reach.
    for (std::size_t i = 0; i < Targets().size(); ++i) {
        // A full bay takes nothing: an item taken without a place would be
        // left hanging, held by nobody.
        if (!HasRoom()) return;
        BaseGatherer* gatherer = Targets()[i];
        if (BaseCarriedObject* item = gatherer->PutEndObject()) {
            TracePut(*gatherer, *item);
            PushObject(item, gatherer->JumpPower(), gatherer->JumpTime());
        }
    }
}

void CarLoader::Clean() {
    SetCurrentStackIndex(0);
    SetCount(0);
    for (auto& stack : Stacks()) stack->Clear();
}

void CarLoader::OnSuccessGather(BaseCarriedObject* item) {
    item->transform().SetRotation(engine::Quaternion::Identity());
    const CarriedObjectsStack& next = *Stacks()[static_cast<std::size_t>(CurrentStackIndex())];
    const float side = next.CurrentPlaceIndex() % 2 == 0 ? -1.f : 1.f;
    engine().Tweens().LocalRotate(item->transform(), item->RotationInStack() * side, JumpTime());
}
