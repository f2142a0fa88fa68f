/*
 * Recolours a ground square each frame by asking IsLit() whether standing there would move goods
 * or serve a customer. It keeps no state between frames, so the colour follows the storage, the
 * stack and the queue directly.
 */
#include "progression/DropZone.h"

#include "customers/IndependentOrderLoader.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Renderer.h"
#include "storages/BaseStorage.h"

void DropZone::Fields(engine::FieldVisitor& v) {
    v.Field("_storage", _storage);
    v.Field("_checkout", _checkout);
    v.Field("_gives", _gives);
    v.Field("_color", _color);
    v.Field("_litColor", _litColor);
}

void DropZone::Inject(engine::Container& container) { Constructor(container.TryResolve<Player>()); }

bool DropZone::IsLit() const {
    // A checkout decides alone, so the storage and _gives are not looked at.
    if (_checkout) return _checkout->gameObject().ActiveInHierarchy() && _checkout->QueueLength() > 0;
    if (!_storage || !_player || !_player->Gatherer() || !_storage->gameObject().ActiveInHierarchy()) return false;
    const GathererObjectsStack& carried = _player->Gatherer()->Stack();
    if (_gives) return !_storage->IsEmpty() && !carried.IsFull();
    // One carried item of the right kind is enough, provided the storage has room.
    return carried.GetCountOf(_storage->ConsumableType()) > 0 && _storage->HasRoom();
}

void DropZone::Paint() {
    if (engine::Renderer* square = gameObject().GetComponent<engine::Renderer>())
        square->SetColor(IsLit() ? _litColor : _color);
}
