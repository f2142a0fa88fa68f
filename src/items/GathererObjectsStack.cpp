/*
 * Lays out a pile whose places depend on the summed heights below them, both for the jump of a
 * pushed item and for the instant re-layout.
 */
#include "items/GathererObjectsStack.h"

#include "items/BaseCarriedObject.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

float GathererObjectsStack::HeightOfFirst(std::int32_t count) const {
    float height = 0.f;
    const auto& items = ConsumableObjects();
    for (std::int32_t i = 0; i < count && i < Count(); ++i) height += items[static_cast<std::size_t>(i)]->Size().y;
    return height;
}

void GathererObjectsStack::PlaceOnThePosition(BaseCarriedObject& item, float jumpPower, float time) {
    ParentUnderStartPoint(item);
    item.transform().SetLocalRotation(engine::Quaternion::Identity());
    // Push appends the item after this call, so Count() is its own index: on heights 1 and 2 it
    // lands at y 3.
    TakeObject(item, engine::Vector3::Up() * HeightOfFirst(Count()), jumpPower, time);
}

void GathererObjectsStack::PlaceOnThePosition(BaseCarriedObject& item, std::int32_t positionCount) {
    engine::TweenManager& tweens = item.engine().Tweens();
    // Must precede the new tweens, which it would kill too; it also stops an unfinished jump from
    // moving the item again.
    tweens.Kill(&item.transform());
    ParentUnderStartPoint(item);
    item.transform().SetRotation(engine::Quaternion::Identity());
    const float sign = positionCount % 2 != 0 ? 1.f : -1.f;
    tweens.LocalRotate(item.transform(), item.RotationInStack() * sign, 0.1f);
    tweens.Scale(item.transform(), 1.f, 0.1f);

    float height = HeightOfFirst(positionCount);
    if (!IsEmpty()) {
        const BaseCarriedObject& top = *ConsumableObjects().back();
        // Lifts the "full" label: at place 2 on three wheat of height 1, a label 0.5 high sits at
        // 2 + (0.5 + 1) / 2 = 2.75.
        if (top.ConsumableType() != item.ConsumableType()) height += (item.Size().y + top.Size().y) / 2.f;
    }
    item.transform().SetLocalPosition(engine::Vector3::Up() * height);
}
