/*
 * Reads a crop's settings, then Build offers its kind to the registry, if there is one.
 */
#include "items/BaseConsumableObject.h"

void BaseConsumableObject::Fields(engine::FieldVisitor& v) {
    v.Field("_handSpace", _handSpace);
    v.Field("_consumableType", _consumableType);
}

void BaseConsumableObject::Build() {
    if (_allAvailableConsumables) _allAvailableConsumables->AddConsumable(_consumableType);
}
