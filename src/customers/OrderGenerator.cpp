/*
 * Draws customers' order lines by weighted chance from the kinds open on the level. Awake builds
 * the weight table, AddConsumable opens kinds and keeps _partsProbsSum in step, and Generate then
 * picks a kind, creates a line for it and gives it a count and sprite. Created lines stay in
 * _ordersInScene until they complete, which is how the limit per kind is enforced. The derived
 * generators replace single steps of this path: the choice of kind, the count, or the place of a
 * line in the order.
 */
#include "customers/OrderGenerator.h"

#include <algorithm>

#include "items/AvailableConsumables.h"
#include "platform/container/Container.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"

void ResourceProbability::Fields(engine::FieldVisitor& v) {
    v.Field("_consumableType", _consumableType);
    v.Field("_orderPartProbability", _orderPartProbability);
    v.Field("_sprite", _sprite);
}

void OrderGenerator::Constructor(Order::Factory factory, ::AvailableConsumables* availableConsumables) {
    _factory = factory;
    _allAvailableConsumables = availableConsumables;
}

void OrderGenerator::Inject(engine::Container& container) {
    Constructor(container.Resolve<Order::Factory>(), &container.Resolve<::AvailableConsumables>());
}

void OrderGenerator::Fields(engine::FieldVisitor& v) {
    // A line's count is drawn up to one past the largest and multiplied by the caller's modifier.
    v.Field("_minResourceCount", _minResourceCount, engine::Range{0, 1000});
    v.Field("_maxRecourceCount", _maxRecourceCount, engine::Range{0, 1000});
    v.Field("_maxVarientCount", _maxVarientCount, engine::Range{0, 100});
    v.Field("_maxResourceCountOnLevel", _maxResourceCountOnLevel);
    v.Field("_resourceProbabilities", _resourceProbabilities);
    v.Field("_startConsumables", _startConsumables);
}

void OrderGenerator::Awake() {
    if (_allAvailableConsumables) {
        _allAvailableConsumables->SuccessAddConsumableEvent.Subscribe(this, &OrderGenerator::AddConsumable);
    }
    // The weights must be in place before Start opens the first kinds, because AddConsumable turns
    // away a kind without one.
    for (const ResourceProbability& entry : _resourceProbabilities) {
        if (HasWeight(entry.ConsumableType())) continue;  // the first entry of a kind holds
        _allConsumables.emplace_back(entry.ConsumableType(), entry.OrderPartProbability());
        _allConsumablesSprites.emplace_back(entry.ConsumableType(), entry.Sprite());
    }
}

void OrderGenerator::Start() {
    for (::ConsumableType kind : _startConsumables) AddConsumable(kind);
}

void OrderGenerator::OnDestroy() {
    if (_allAvailableConsumables) {
        _allAvailableConsumables->SuccessAddConsumableEvent.Unsubscribe(this, &OrderGenerator::AddConsumable);
    }
    // Lines still out must not call back into a generator that is gone.
    for (std::size_t i = 0; i < _ordersInScene.size(); ++i) _ordersInScene[i]->CompletedEvent.Unsubscribe(_orderTokens[i]);
    _ordersInScene.clear();
    _orderTokens.clear();
}

bool OrderGenerator::HasWeight(::ConsumableType kind) const {
    return std::any_of(_allConsumables.begin(), _allConsumables.end(), [kind](const auto& e) { return e.first == kind; });
}

float OrderGenerator::Weight(::ConsumableType kind) const {
    for (const auto& [k, weight] : _allConsumables) {
        if (k == kind) return weight;
    }
    return 0.f;
}

const std::string& OrderGenerator::SpriteOf(::ConsumableType kind) const {
    // Static, so that the returned reference stays valid for a kind without a sprite.
    static const std::string none;
    for (const auto& [k, sprite] : _allConsumablesSprites) {
        if (k == kind) return sprite;
    }
    return none;
}

void OrderGenerator::AddConsumable(::ConsumableType kind) {
    // A kind with no entry in _resourceProbabilities can never be drawn, so it is ignored and no
    // event is raised.
    if (!HasWeight(kind)) return;
    if (std::find(_availableConsumables.begin(), _availableConsumables.end(), kind) == _availableConsumables.end()) {
        _availableConsumables.push_back(kind);
        // Summed afresh over the open kinds: with weights 2 and 3 open, adding one of 5 gives 10.
        // A kind already open leaves the sum as it is.
        _partsProbsSum = 0.f;
        for (::ConsumableType available : _availableConsumables) _partsProbsSum += Weight(available);
    }
    // The next successful draw hands out this kind whatever was rolled, so customers ask for new
    // goods soon. When several kinds are opened in a row, only the last one is remembered.
    _nextConsumable = kind;
    FinishAddConsumableEvent.Invoke();
}

std::int32_t OrderGenerator::GenerateCount() const {
    return engine::Rng().Range(_minResourceCount, _maxRecourceCount + 1);
}

OrderGenerator::Orders OrderGenerator::Generate() {
    Orders result;
    // With 3 kinds open and _maxVarientCount 5 the bound is min(4, 5) = 4. With nothing open, or a
    // maximum of 0 or 1, the bound is at most 1 and a single draw is tried.
    const std::int32_t bound = std::min(static_cast<std::int32_t>(_availableConsumables.size()) + 1, _maxVarientCount);
    const std::int32_t kinds = bound <= 1 ? 1 : engine::Rng().Range(1, bound);
    // Draws remove kinds from this copy, so one order does not name a kind twice and the list of
    // open kinds stays whole.
    _candidates.assign(_availableConsumables.begin(), _availableConsumables.end());
    for (std::int32_t i = 0; i < kinds; ++i) {
        // The roll covers the full sum even after kinds were taken out, so a later draw can find
        // nothing. With weights 2, 3 and 5, once the second kind is taken the running sums are 2
        // and 7; a roll of 8 passes both and the order ends with one line.
        const float prob = engine::Rng().Range(0.f, _partsProbsSum);
        const ::ConsumableType kind = CalculateConsumable(_candidates, _partsProbsSum, prob, 0.f);
        if (kind == ::ConsumableType::Null) break;
        SetUpOrder(1, result, kind, CreateOrder(kind));
    }
    return result;
}

OrderGenerator::Orders OrderGenerator::Generate(::ConsumableType kind) { return Generate(kind, 1); }

// The caller names the kind, so neither the open kinds nor the limit on the level is consulted.
// The line still counts towards that limit until it completes.
OrderGenerator::Orders OrderGenerator::Generate(::ConsumableType kind, std::int32_t modifier) {
    Orders result;
    SetUpOrder(modifier, result, kind, CreateOrder(kind));
    return result;
}

void OrderGenerator::Take(std::vector<::ConsumableType>& candidates, ::ConsumableType kind) {
    if (auto it = std::find(candidates.begin(), candidates.end(), kind); it != candidates.end()) candidates.erase(it);
}

// Tells whether some open kind is below its limit, not that a draw will succeed: a roll that lands
// past the only such kind still gives nothing.
bool OrderGenerator::CanDraw() const {
    return std::any_of(_availableConsumables.begin(), _availableConsumables.end(),
                       [this](::ConsumableType kind) { return UnfinishedLinesOf(kind) < _maxResourceCountOnLevel; });
}

// Counts lines, not pieces: an unfinished line asking for 5 counts as one against the limit.
std::int32_t OrderGenerator::UnfinishedLinesOf(::ConsumableType kind) const {
    return static_cast<std::int32_t>(std::count_if(_ordersInScene.begin(), _ordersInScene.end(), [kind](const Order* o) {
        return o->ConsumableType() == kind && !o->IsComplete();
    }));
}

::ConsumableType OrderGenerator::CalculateConsumable(std::vector<::ConsumableType>& currentConsumables, float,
                                                     float prob, float sum) {
    // Walks the running sum of weights until it reaches the roll. With weights 2, 3 and 5 the sums
    // are 2, 5 and 10, so a roll of 4 passes the first kind and stops at the second.
    for (::ConsumableType candidate : currentConsumables) {
        sum += Weight(candidate);
        if (prob > sum) continue;
        // A kind at its limit is passed over, and its share of the roll falls to the next
        // candidate with room, as the sum already covers the roll.
        if (UnfinishedLinesOf(candidate) >= _maxResourceCountOnLevel) continue;
        ::ConsumableType chosen = candidate;
        // A newly opened kind takes the place of the rolled one, once. If no candidate gets this
        // far, it stays pending for a later draw.
        if (_nextConsumable != ::ConsumableType::Null) {
            chosen = _nextConsumable;
            _nextConsumable = ::ConsumableType::Null;
        }
        Take(currentConsumables, chosen);
        return chosen;
    }
    return ::ConsumableType::Null;
}

Order* OrderGenerator::CreateOrder(::ConsumableType kind) {
    Order* order = _factory.Create();
    if (!order) return nullptr;
    order->SetConsumableType(kind);
    // A line from the pool may still carry the count of its last use.
    order->SetCurrentCount(0);
    _ordersInScene.push_back(order);
    // One-shot: a line comes back from the pool for other customers, and each
    // life must be counted once.
    _orderTokens.push_back(order->CompletedEvent.Subscribe([this, order] {
        // The index is looked up at completion rather than captured, because lines that finish
        // earlier shift the ones behind them.
        auto it = std::find(_ordersInScene.begin(), _ordersInScene.end(), order);
        if (it == _ordersInScene.end()) return;
        const auto index = static_cast<std::size_t>(it - _ordersInScene.begin());
        // The token is read by index, so this comes before both erasures.
        order->CompletedEvent.Unsubscribe(_orderTokens[index]);
        _ordersInScene.erase(it);
        _orderTokens.erase(_orderTokens.begin() + static_cast<std::ptrdiff_t>(index));
    }));
    return order;
}

void OrderGenerator::SetUpOrder(std::int32_t modifier, Orders& result, ::ConsumableType kind, Order* order) {
    if (!order) return;
    // The modifier multiplies the drawn count, so a draw of 3 with modifier 2 asks for 6, and
    // counts are multiples of the modifier.
    order->SetCount(modifier * engine::Rng().Range(_minResourceCount, _maxRecourceCount + 1));
    order->SetSprite(SpriteOf(kind));
    AddOrderToResult(result, order);
}

void OrderGenerator::AddOrderToResult(Orders& result, Order* order) { result.push_back(order); }

::ConsumableType UnlimitedOrderGenerator::CalculateConsumable(std::vector<::ConsumableType>& currentConsumables, float,
                                                              float prob, float sum) {
    // The same walk over running sums, but without the limit per kind, and a newly opened kind
    // gets no precedence: _nextConsumable is left untouched.
    for (::ConsumableType candidate : currentConsumables) {
        sum += Weight(candidate);
        if (prob > sum) continue;
        Take(currentConsumables, candidate);
        return candidate;
    }
    return ::ConsumableType::Null;
}

void OrderGenBigConsumablesOrderGenerator::Fields(engine::FieldVisitor& v) {
    OrderGenerator::Fields(v);
    v.Field("_bigConsumables", _bigConsumables);
}

void OrderGenBigConsumablesOrderGenerator::SetUpOrder(std::int32_t modifier, Orders& result, ::ConsumableType kind,
                                                       Order* order) {
    if (!order) return;
    // Until this preference is set to something other than 0, a line asks for exactly 2, whatever
    // the modifier or the configured range; an absent entry reads as 0.
    if (engine::Preferences().GetInt("CompleteShelfStoragePart", 0) != 0) {
        order->SetCount(modifier * engine::Rng().Range(_minResourceCount, _maxRecourceCount + 1));
    } else {
        order->SetCount(2);
    }
    order->SetSprite(SpriteOf(kind));
    AddOrderToResult(result, order);
}

void OrderGenBigConsumablesOrderGenerator::AddOrderToResult(Orders& result, Order* order) {
    const bool big = std::find(_bigConsumables.begin(), _bigConsumables.end(), order->ConsumableType()) !=
                     _bigConsumables.end();
    // Big goods go to the front, and a self-service customer shops for its first unfinished line
    // first, so it fetches them before the rest. Several big lines end up in reverse order of
    // drawing: small A, big B, big C become C, B, A.
    if (big) result.insert(result.begin(), order);
    else result.push_back(order);
}
