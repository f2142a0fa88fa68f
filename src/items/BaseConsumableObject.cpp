#include "items/BaseConsumableObject.h"

#include "customers/AvailableConsumables.h"
#include "presentation/BaseProceduralAnimation.h"

void BaseConsumableObject::Build() {
    if (_allAvailableConsumables) _allAvailableConsumables->AddConsumable(_consumableType);
}

void BaseConsumableObject::PlayAnimation(BaseProceduralAnimation* animation) {
    if (animation) animation->Play();
}
