// The self-service checkouts standing in this level. One per level, made by
// the level's container; it only grows, in the order added.
//
// Written over the loader class like AvailableShelfs; the game's registry is
// AvailableOrderLoaders, over IndependentOrderLoader.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/events/Event.h"

template <class Loader>
class BasicAvailableOrderLoaders {
public:
    engine::Event<Loader&> SuccessAddEvent;

    const std::vector<Loader*>& Available() const { return _available; }

    bool HasItemOf(const Loader& loader) const {
        return std::find(_available.begin(), _available.end(), &loader) != _available.end();
    }

    // A loader registered already changes nothing and announces nothing.
    void Add(Loader& loader) {
        if (HasItemOf(loader)) return;
        _available.push_back(&loader);
        SuccessAddEvent.Invoke(loader);
    }

private:
    std::vector<Loader*> _available;
};

class IndependentOrderLoader;
using AvailableOrderLoaders = BasicAvailableOrderLoaders<IndependentOrderLoader>;
