// The level's registry of kinds of goods on offer: fields and fabrics add
// their kind when built; customers order only what is here. It only grows, and
// announces each new kind once.
#pragma once

#include <algorithm>
#include <vector>

#include "items/ConsumableType.h"
#include "platform/events/Event.h"

class AvailableConsumables {
public:
    engine::Event<::ConsumableType> SuccessAddConsumableEvent;

    bool HasItemOf(::ConsumableType kind) const {
        return std::find(_availableConsumables.begin(), _availableConsumables.end(), kind) !=
               _availableConsumables.end();
    }
    void AddConsumable(::ConsumableType kind) {
        if (HasItemOf(kind)) return;
        _availableConsumables.push_back(kind);
        SuccessAddConsumableEvent.Invoke(kind);
    }
    // In the order added.
    const std::vector<::ConsumableType>& Available() const { return _availableConsumables; }

private:
    std::vector<::ConsumableType> _availableConsumables;
};
