// One storage an assistant keeps stocked: the target, where its goods come
// from (a production building's output, or a field walked along its way
// points), and where the assistant stands to unload.
//
// One way point: the place in front of the source storage. Two or more: a
// circuit through a field, walked round and round while gathering.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/BaseStorage.h"
#include "storages/Storage.h"

class StorageWithPath {
public:
    void Fields(engine::FieldVisitor& v) {
        v.Field("_storage", _storage);
        v.Field("_resourceStorage", _resourceStorage);
        v.Field("_wayPoints", _wayPoints);
        v.Field("_loadPoint", _loadPoint);
    }

    BaseStorage* GetStorage() const { return _storage; }
    Storage* ResourceStorage() const { return _resourceStorage; }
    const std::vector<engine::Transform*>& WayPoints() const { return _wayPoints; }
    engine::Transform* LoadPoint() const { return _loadPoint; }
    void SetLoadPoint(engine::Transform* point) { _loadPoint = point; }

    void Setup() { _currentPointIndex = 0; }
    engine::Transform* GetCurrentPoint() {
        if (_wayPoints.empty()) return nullptr;
        if (_currentPointIndex >= _wayPoints.size()) _currentPointIndex = 0;
        return _wayPoints[_currentPointIndex++];
    }

protected:
    BaseStorage* _storage = nullptr;
    Storage* _resourceStorage = nullptr;
    std::vector<engine::Transform*> _wayPoints;
    engine::Transform* _loadPoint = nullptr;
    std::size_t _currentPointIndex = 0;
};
