/*
 * Treats a received item as a signal: its tween is stopped and the linked loader is told to start.
 */
#include "gatherers/CarGatherer.h"

#include "items/BaseCarriedObject.h"
#include "movement/Player.h"
#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "storages/ResourceLoader.h"

void CarGatherer::Fields(engine::FieldVisitor& v) {
    HumanGatherer::Fields(v);
    v.Field("_storage", _storage);
    v.Field("_player", _player);
}

// The inherited version is not called, so nothing is pushed, no GatherEvent is raised and the arms
// do not move.
void CarGatherer::Gather(BaseCarriedObject* item) {
    if (!item) return;
    engine().Tweens().Kill(&item->transform());
    if (_storage) _storage->StartPut();
}
