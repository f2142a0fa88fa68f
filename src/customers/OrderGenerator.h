// Decides what a customer wants.
//
// It knows every kind customers of this level may ask for, with a weight and
// an icon (_resourceProbabilities); it learns at run time which of them are on
// offer (the level's AvailableConsumables announces each built field or
// fabric, and _startConsumables are on offer from the first frame); and it
// draws order lines from the kinds on offer.
//
// Generate(): 1 to min(kinds on offer, _maxVarientCount - 1) draws, each a
// value in [0, weight sum of the kinds on offer]; the first candidate whose
// running weight reaches the value is taken (and leaves the candidates), unless
// _maxResourceCountOnLevel unfinished lines of its kind are alive already. The
// sum is not lowered as candidates leave, so later draws miss more often. The
// kind made available last is forced into the next successful draw, limit or
// not. Each line asks for [_minResourceCount, _maxRecourceCount] items.
//
// Every line made here is counted in OrdersInScene until it goes back to its
// pool.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "items/Order.h"
#include "items/ConsumableType.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

class AvailableConsumables;

class ResourceProbability {
public:
    void Fields(engine::FieldVisitor& v);

    ::ConsumableType ConsumableType() const { return _consumableType; }
    float OrderPartProbability() const { return _orderPartProbability; }
    const std::string& Sprite() const { return _sprite; }

    ::ConsumableType _consumableType = ::ConsumableType::Null;
    float _orderPartProbability = 0.f;
    std::string _sprite;
};

class OrderGenerator : public engine::Component {
public:
    using Orders = std::vector<Order*>;

    engine::Event<> FinishAddConsumableEvent;

    void Constructor(Order::Factory factory, AvailableConsumables* availableConsumables);
    void Inject(engine::Container& container) override;
    void Fields(engine::FieldVisitor& v) override;

    virtual Orders Generate();
    virtual Orders Generate(::ConsumableType kind);
    virtual Orders Generate(::ConsumableType kind, std::int32_t modifier);
    void AddConsumable(::ConsumableType kind);
    std::int32_t GenerateCount() const;
    // Whether a draw now could give a line: some kind on offer is under the
    // level's limit of unfinished lines.
    virtual bool CanDraw() const;

    const std::vector<ResourceProbability>& ResourceProbabilities() const { return _resourceProbabilities; }
    // In the order they became available.
    const std::vector<::ConsumableType>& AvailableConsumables() const { return _availableConsumables; }
    const Orders& OrdersInScene() const { return _ordersInScene; }
    float PartsProbsSum() const { return _partsProbsSum; }
    ::ConsumableType NextConsumable() const { return _nextConsumable; }
    bool HasWeight(::ConsumableType kind) const;
    float Weight(::ConsumableType kind) const;
    const std::string& SpriteOf(::ConsumableType kind) const;

protected:
    friend struct CustomersTesting;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual ::ConsumableType CalculateConsumable(std::vector<::ConsumableType>& currentConsumables, float probSumCopy,
                                                 float prob, float sum);
    virtual void AddOrderToResult(Orders& result, Order* order);
    virtual void SetUpOrder(std::int32_t modifier, Orders& result, ::ConsumableType kind, Order* order);
    Order* CreateOrder(::ConsumableType kind);
    std::int32_t UnfinishedLinesOf(::ConsumableType kind) const;
    static void Take(std::vector<::ConsumableType>& candidates, ::ConsumableType kind);

    std::int32_t _minResourceCount = 1;
    std::int32_t _maxRecourceCount = 4;
    std::int32_t _maxVarientCount = 4;
    std::int32_t _maxResourceCountOnLevel = 3;
    std::vector<ResourceProbability> _resourceProbabilities;
    std::vector<::ConsumableType> _startConsumables;

    Orders _ordersInScene;
    std::vector<engine::EventToken> _orderTokens;  // same index as _ordersInScene
    std::vector<std::pair<::ConsumableType, float>> _allConsumables;
    std::vector<std::pair<::ConsumableType, std::string>> _allConsumablesSprites;
    std::vector<::ConsumableType> _availableConsumables;
    std::vector<::ConsumableType> _candidates;
    Order::Factory _factory;
    ::AvailableConsumables* _allAvailableConsumables = nullptr;
    float _partsProbsSum = 0.f;
    ::ConsumableType _nextConsumable = ::ConsumableType::Null;
};

// The same draw without the per-scene limit and without forcing the newest kind.
class UnlimitedOrderGenerator : public OrderGenerator {
public:
    bool CanDraw() const override { return !AvailableConsumables().empty(); }

protected:
    ::ConsumableType CalculateConsumable(std::vector<::ConsumableType>& currentConsumables, float probSumCopy,
                                         float prob, float sum) override;
};

// Bulky kinds (_bigConsumables) go first in an order, and until the shelf
// tutorial is done ("CompleteShelfStoragePart" set) every line asks for two.
class OrderGenBigConsumablesOrderGenerator : public OrderGenerator {
public:
    void Fields(engine::FieldVisitor& v) override;

protected:
    void AddOrderToResult(Orders& result, Order* order) override;
    void SetUpOrder(std::int32_t modifier, Orders& result, ::ConsumableType kind, Order* order) override;

    std::vector<::ConsumableType> _bigConsumables;
};
