/*
 * Names the counter as the object building upgrades act on, unlocks its plate before
 * initialization and shows the standing cashier on a hire.
 */
#include "upgrades/CashierUpgrader.h"

#include "customers/OrderLoader.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"

void CashierUpgrader::Fields(engine::FieldVisitor& v) {
    BaseWorkerUpgrader::Fields(v);
    v.Field("_staingCashier", _staingCashier);
    v.Field("_orderLoader", _orderLoader);
}

IUpgradable* CashierUpgrader::BuildingObject() const { return _orderLoader; }
std::string CashierUpgrader::BuildingRecordName() const { return gameObject().Name() + "orderLoader"; }
std::string CashierUpgrader::WorkerRecordName() const { return gameObject().Name() + "cashier"; }

// A paid upgrade is refused while its plate is locked, so the counter's plate is unlocked here
// without waiting for a hire.
void CashierUpgrader::BeforeInit() { BuildingInfo().ShowPlate(); }

void CashierUpgrader::CreateAssistant() {
    BaseWorkerUpgrader::CreateAssistant();
    if (_staingCashier) _staingCashier->SetActive(true);
}
