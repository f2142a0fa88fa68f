#include "customers/CarriedBox.h"

#include "platform/scene/FieldVisitor.h"
#include "presentation/BoxAnimation.h"
#include "storages/Trashcan.h"

void CarriedBox::Fields(engine::FieldVisitor& v) {
    BaseCarriedObject::Fields(v);
    v.Field("_trashcan", _trashcan);
    v.Field("_animation", _animation);
}

void CarriedBox::OnEnable() {
    if (_animation) _animation->Open();
}

void CarriedBox::PutObjectInside(BaseCarriedObject* item) {
    if (!item) return;
    // A box without its trashcan still must not leave the item lying about.
    if (_trashcan) _trashcan->PutWithDespawn(item);
    else item->Despawn();
}

void CarriedBox::Finish() {
    if (_animation) _animation->Close();
    if (_trashcan) _trashcan->Clear();
}
