// The painted square on the ground where the farmer hands goods over or takes
// them: a pallet's, a shelf's or the checkout's standing place, in its
// building's colour. It lights while standing there would do something:
//   - a place that takes goods (`_storage`, `_gives` false: a loader, a shelf)
//     while the farmer carries its kind and it has room;
//   - a place that gives goods (`_storage`, `_gives` true: an output pallet)
//     while it holds some and the farmer's stack has room;
//   - the checkout (`_checkout`) while a customer waits to be served.
// It only paints its own renderer (a decal the size of the trigger volume
// of the place it marks); it moves nothing.
//
//   {"name": "Zone", "renderer": {"shape": "plane", "size": [2.2, 1, 2.2], "decal": true},
//    "components": [{"type": "DropZone", "fields": {"_storage": "Mill/Wheat",
//                    "_color": [0.8, 0.65, 0.25], "_litColor": [1, 0.9, 0.45]}}]}
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

class BaseStorage;
class IndependentOrderLoader;
class Player;

class DropZone final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Constructor(Player* player) { _player = player; }
    void Inject(engine::Container& container) override;

    // Whether standing on the square now would move something.
    bool IsLit() const;
    BaseStorage* Storage() const { return _storage; }
    IndependentOrderLoader* Checkout() const { return _checkout; }
    bool Gives() const { return _gives; }

protected:
    void OnEnable() override { Paint(); }
    void Update() override { Paint(); }

private:
    void Paint();

    BaseStorage* _storage = nullptr;
    IndependentOrderLoader* _checkout = nullptr;
    bool _gives = false;
    engine::Color _color{0.7f, 0.7f, 0.7f, 1.f};
    engine::Color _litColor{1.f, 1.f, 1.f, 1.f};
    Player* _player = nullptr;
};
