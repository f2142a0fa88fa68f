// The station of a shelf (or any storage): its capacity table sets the
// shelf's MaxCount at once, with no camera move (records NAME + "storage",
// NAME + "assistant"). Every capacity of its table must fit the storage's
// layout (a shelf holds one item per slot); validation refuses one that does not.
#pragma once

#include "platform/core/GameObject.h"
#include "upgrades/BaseWorkerUpgrader.h"

namespace engine {
class AuthoringContext;
}
class BaseStorage;

class ShelfStorageUpgrader final : public BaseWorkerUpgrader {
public:
    void Fields(engine::FieldVisitor& v) override;
    BaseStorage* Storage() const { return _storage; }

    // Authoring rule: every capacity of the table fits the storage's layout.
    static void CheckCapacityFits(ShelfStorageUpgrader& station, engine::AuthoringContext& context);

protected:
    IUpgradable* BuildingObject() const override;
    std::string BuildingRecordName() const override;
    std::string WorkerRecordName() const override;

private:
    BaseStorage* _storage = nullptr;
};
