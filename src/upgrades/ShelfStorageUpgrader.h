// The station of a shelf (or any storage): its capacity table sets the
// shelf's MaxCount at once, with no camera move (records NAME + "storage",
// NAME + "assistant").
#pragma once

#include "platform/core/GameObject.h"
#include "upgrades/BaseWorkerUpgrader.h"

class BaseStorage;

class ShelfStorageUpgrader final : public BaseWorkerUpgrader {
public:
    void Fields(engine::FieldVisitor& v) override;
    BaseStorage* Storage() const { return _storage; }

protected:
    IUpgradable* BuildingObject() const override;
    std::string BuildingRecordName() const override;
    std::string WorkerRecordName() const override;

private:
    BaseStorage* _storage = nullptr;
};
