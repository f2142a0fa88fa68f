#include "production/FabricStartLevels.h"

#include "platform/scene/FieldVisitor.h"
#include "production/BaseFabric.h"

void FabricStartLevels::Fields(engine::FieldVisitor& v) {
    v.Field("_fabric", _fabric);
    v.Field("_speed", _speed);
    v.Field("_capacity", _capacity);
}

void FabricStartLevels::Start() {
    if (!_fabric) return;
    _fabric->UpgradeSpeed(_speed);
    _fabric->UpgradeCapacity(_capacity);
}
