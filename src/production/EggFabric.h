// The hen house: its animators (the hens) eat while it works.
#pragma once

#include "items/CarriedGoods.h"
#include "production/FabricWithAnimators.h"

class EggFabric final : public FabricWithAnimators<CarriedEgg> {
protected:
    void TurnAnimaion(bool state) override {
        FabricWithAnimators::TurnAnimaion(state);
        for (engine::Animator* animator : Animators()) {
            if (animator) animator->SetBool("IsEat", state);
        }
    }
};
