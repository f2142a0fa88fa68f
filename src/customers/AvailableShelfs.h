// The shelves open in this level, at most one per kind of goods. One per
// level, made by the level's container; it only grows, in the order added.
//
// Written over the storage class so that it reads the shelf's kind through
// ConsumableType() of whatever storage class it is given; the game's registry
// is AvailableShelfs, over BaseStorage.
#pragma once

#include <vector>

#include "items/ConsumableType.h"
#include "platform/events/Event.h"

template <class Storage>
class BasicAvailableShelfs {
public:
    engine::Event<Storage&> SuccessAddEvent;

    const std::vector<Storage*>& Available() const { return _available; }

    bool HasItemOf(ConsumableType kind) const {
        for (const Storage* shelf : _available) {
            if (shelf->ConsumableType() == kind) return true;
        }
        return false;
    }

    // A shelf of a kind already registered changes nothing and announces nothing.
    void Add(Storage& shelf) {
        if (HasItemOf(shelf.ConsumableType())) return;
        _available.push_back(&shelf);
        SuccessAddEvent.Invoke(shelf);
    }

private:
    std::vector<Storage*> _available;
};

class BaseStorage;
using AvailableShelfs = BasicAvailableShelfs<BaseStorage>;
