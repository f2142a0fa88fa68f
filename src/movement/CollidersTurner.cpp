/*
 * Keeps a list of the gatherers inside the trigger and switches the blocking colliders by whether
 * it is empty.
 */
#include "movement/CollidersTurner.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/scene/FieldVisitor.h"

void CollidersTurner::Fields(engine::FieldVisitor& v) {
    v.Field("_colliders", _colliders);
    v.Field("_gatherers", _gatherers);
}

void CollidersTurner::Turn(bool on) {
    for (engine::Collider* c : _colliders) {
        if (c) c->SetEnabled(on);
    }
}

void CollidersTurner::OnTriggerEnter(engine::Collider& other) {
    // Other colliders entering the trigger are ignored.
    if (std::find(_gatherers.begin(), _gatherers.end(), &other) == _gatherers.end()) return;
    _currentGatherers.push_back(&other);
    Turn(true);
}

void CollidersTurner::OnTriggerExit(engine::Collider& other) {
    // One exit removes one entry, so a gatherer listed twice keeps the volumes on until its second
    // exit.
    if (const auto it = std::find(_currentGatherers.begin(), _currentGatherers.end(), &other);
        it != _currentGatherers.end())
        _currentGatherers.erase(it);
    if (_currentGatherers.empty()) Turn(false);
}
