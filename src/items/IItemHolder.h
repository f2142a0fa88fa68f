// What keeps carried items outside their pools, as the frame check sees it.
//
// Every spawned item is held by exactly one holder: a stack, a flight, a box.
// A class that keeps items in a list of its own (a fabric's arrived inputs, a
// wallet's bills flying home, a trashcan's shown item) implements this and
// names each one; stacks of storages and gatherers are named by their bases.
// An item out of its pool that nobody names, and that no tween is moving, is
// lost, and stops a checked run (frame/level/InvariantCheck.h).
#pragma once

#include <cstdint>
#include <string_view>

class BaseCarriedObject;

class HeldItems {
public:
    virtual ~HeldItems() = default;
    // `item` is held here; `as` tells how ("stack 0", "flight"), for messages.
    virtual void Item(const BaseCarriedObject* item, std::string_view as) = 0;
    // A bill held here whose value is in a balance already (banked, flying to its wallet).
    virtual void BankedBill(const BaseCarriedObject* bill) = 0;
};

class IItemHolder {
public:
    virtual ~IItemHolder() = default;
    virtual void VisitHeldItems(HeldItems& held) = 0;
    // Money held as a number, not as bills (a wallet); 0 for everything else.
    virtual std::int64_t HeldBalance() { return 0; }
};
