#include "upgrades/ShelfStorageUpgrader.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/BaseStorage.h"

void ShelfStorageUpgrader::Fields(engine::FieldVisitor& v) {
    BaseWorkerUpgrader::Fields(v);
    v.Field("_storage", _storage);
}

IUpgradable* ShelfStorageUpgrader::BuildingObject() const { return _storage; }
std::string ShelfStorageUpgrader::BuildingRecordName() const { return gameObject().Name() + "storage"; }
std::string ShelfStorageUpgrader::WorkerRecordName() const { return gameObject().Name() + "assistant"; }
