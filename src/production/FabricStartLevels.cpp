/*
 * Applies a fixed speed and capacity to one fabric at start, and checks at authoring time that its
 * storages can hold that capacity.
 */
#include "production/FabricStartLevels.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "production/BaseFabric.h"
#include "storages/BaseStorage.h"

void FabricStartLevels::Fields(engine::FieldVisitor& v) {
    v.Field("_fabric", _fabric);
    v.Field("_speed", _speed);
    v.Field("_capacity", _capacity);
}

void FabricStartLevels::CheckCapacityFits(FabricStartLevels& levels, engine::AuthoringContext& context) {
    if (!levels._fabric) return;
    auto check = [&](const BaseStorage* storage) {
        // Equal is enough: with room for 12, a capacity of 12 passes and 13 is an error. A storage
        // that is not set is skipped.
        if (!storage || storage->GetMaxCount() >= levels._capacity) return;
        context.Error("_capacity", "capacity " + std::to_string(levels._capacity) + " is more than " +
                                       storage->gameObject().Path() + " has room for (" +
                                       std::to_string(storage->GetMaxCount()) + ")");
    };
    check(levels._fabric->OutputStorage());
    for (const InputStorageInfo& input : levels._fabric->InputStorageInfos()) check(input.InputStorage());
}

void FabricStartLevels::Start() {
    if (!_fabric) return;
    _fabric->UpgradeSpeed(_speed);
    // Comes after the speed because UpgradeCapacity ends by trying a cycle, which then begins with
    // the speed in place.
    _fabric->UpgradeCapacity(_capacity);
}
