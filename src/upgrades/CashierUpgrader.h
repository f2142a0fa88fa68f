// The station of a sales counter: its tables size the counter (records
// NAME + "orderLoader", NAME + "cashier"). The counter's plate shows from the
// moment the station exists, before its tables are restored; hiring the
// cashier also shows the standing cashier of the counter. A counter upgrade
// moves no camera.
#pragma once

#include "upgrades/BaseWorkerUpgrader.h"

namespace engine {
class GameObject;
}
class OrderLoader;

class CashierUpgrader final : public BaseWorkerUpgrader {
public:
    void Fields(engine::FieldVisitor& v) override;
    OrderLoader* Counter() const { return _orderLoader; }

protected:
    IUpgradable* BuildingObject() const override;
    std::string BuildingRecordName() const override;
    std::string WorkerRecordName() const override;
    void BeforeInit() override;
    void CreateAssistant() override;

private:
    engine::GameObject* _staingCashier = nullptr;
    OrderLoader* _orderLoader = nullptr;
};
