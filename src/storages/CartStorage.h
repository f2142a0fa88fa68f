// A walking customer's shopping cart.
//
// A big item (its kind listed in _bigConsuambles) takes two ordinary slots and
// is shown in a big stack, so it counts three times; taking it out undoes all
// three and gives back that same item. Every item shrinks to its cart size.
// A cart holds at most 100 units.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "storages/BaseStorage.h"

class GathererObjectsStack;

class CartStorage : public BaseStorage {
public:
    static constexpr std::int32_t kCapacity = 100;

    CartStorage();
    ~CartStorage() override;

    void Fields(engine::FieldVisitor& v) override;

    std::vector<std::unique_ptr<GathererObjectsStack>>& BigStacks() { return _bigStacks; }
    std::int32_t CurrentBigStackIndex() const { return _currentBigStackIndex; }

    void PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time) override;
    BaseCarriedObject* GetObject() override;
    // The items of the ordinary and the big stacks.
    void VisitHeldItems(HeldItems& held) override;
    bool Shows(const BaseCarriedObject* item) const;
    // Count is in units (a big item counts three), not in items held.
    bool CountsItsStacks() const override { return false; }
    // The rotating selection of the ordinary stacks, over the big ones; it
    // moves the same Count.
    CarriedObjectsStack* GetCurrentBigStackForPush();
    CarriedObjectsStack* GetCurrentBigStackForPop();

protected:
    friend struct StorageTesting;

    void Awake() override;
    void SetCounterText(std::string) override {}
    // Wraps like CurrentStackIndex.
    void SetCurrentBigStackIndex(std::int32_t index);

    std::vector<std::unique_ptr<GathererObjectsStack>> _bigStacks;
    std::vector<::ConsumableType> _bigConsuambles;

private:
    bool IsBig(const BaseCarriedObject& item) const;

    std::int32_t _currentBigStackIndex = 0;
};
