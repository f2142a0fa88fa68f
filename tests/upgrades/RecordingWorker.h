// A hired hand for the upgrade tests that only remembers what its station told
// it; the upgrade fixture names it "Helper".
#pragma once

#include <cstdint>

#include "platform/scene/ComponentRegistry.h"
#include "staff/BaseWorkerAI.h"

class RecordingWorker final : public BaseWorkerAI {
public:
    void UpgradeSpeed(float value) override { speed = value; }
    void UpgradeCapacity(std::int32_t value) override { capacity = value; }
    void TurnOnEvents() override {}
    void SelectStorage() override {}
    void TurnOffEvents() override {}
    void GoToLoadPoint() override {}

    static void Register(engine::ComponentRegistry& registry) { registry.Register<RecordingWorker>("Helper"); }

    float speed = 0.f;
    std::int32_t capacity = 0;
};
