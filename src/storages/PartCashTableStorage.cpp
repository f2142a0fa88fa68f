/*
 * Announces a load before counting it, so that listeners read Count() as the number already
 * placed.
 */
#include "storages/PartCashTableStorage.h"

void PartCashTableStorage::PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time) {
    PushEvent.Invoke(carriedObject, jumpForce, time);
    SetCount(Count() + 1);
}

BaseCarriedObject* PartCashTableStorage::GetObject() {
    SetCount(Count() - 1);
    return nullptr;
}
