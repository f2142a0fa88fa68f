// The delivery car's carrier. It keeps nothing itself: every item it receives
// wakes its loading bay, which does the loading.
#pragma once

#include "gatherers/HumanGatherer.h"

class Player;
class ResourceLoader;

class CarGatherer : public HumanGatherer {
public:
    void Fields(engine::FieldVisitor& v) override;

    ResourceLoader* Loader() const { return _storage; }
    ::Player* Player() const { return _player; }

    using HumanGatherer::Gather;
    void Gather(BaseCarriedObject* item) override;

protected:
    // Its stack is never used, so there is nothing to set up.
    void Awake() override {}

    ResourceLoader* _storage = nullptr;
    ::Player* _player = nullptr;
};
