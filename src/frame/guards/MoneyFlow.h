// Money entering or leaving a level. Bills and balances only move money
// between holders (a pile, a carrier, a wallet); everything else that makes or
// destroys money says so here, once, with the object responsible:
//
//   MoneyFlow::Payment(customer, billsTotal);     // a customer's bills appear
//   MoneyFlow::Purchase(buyPlace, price);         // money paid in leaves the level
//   MoneyFlow::Reward(burst, amount);             // reward bills or income appear
//
// Each call writes one `money_flow` trace line (object, reason, amount signed:
// positive enters, negative leaves) and moves the level's ledger, which the
// frame check compares every frame with the money actually held: the sum of
// every wallet balance and of every bill out of its pool that is not banked
// already. A change nobody recorded stops a checked run.
//
// What records itself: PlayerGatherer::Pay (a price, or a negative cost as an
// income), the wallet's and the money piles' saved and starting money, a bill
// a full pile throws away, a money pickup's bill. Do not record those again.
// A bill handed out by PlayerGatherer::GiveMoney is a move (balance to bill);
// the buy place that consumes it records the Purchase when it despawns it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Scene.h"

namespace engine {
class Component;
}

namespace MoneyFlow {

enum class Reason {
    Payment,   // a customer pays (bills appear)
    Purchase,  // the player buys: a building, a worker, an upgrade (money leaves)
    Reward,    // quest rewards, reward bursts, money pickups (money appears)
    Income,    // offline income paid into the balance
    Restore,   // saved or starting money of a wallet or pile, when it is loaded
    Discard,   // a bill thrown away (a full pile)
    Theft,     // bills a thief takes out of the level
};

std::string_view ReasonName(Reason reason);

// `amount` > 0 enters the level, < 0 leaves it; 0 records nothing.
void Record(const engine::Component& by, Reason reason, std::int64_t amount);

inline void Payment(const engine::Component& customer, std::int64_t amount) { Record(customer, Reason::Payment, amount); }
inline void Purchase(const engine::Component& place, std::int64_t price) { Record(place, Reason::Purchase, -price); }
inline void Reward(const engine::Component& giver, std::int64_t amount) { Record(giver, Reason::Reward, amount); }
inline void Theft(const engine::Component& thief, std::int64_t amount) { Record(thief, Reason::Theft, -amount); }

// The net of everything recorded for one scene since it was created.
class Ledger : public engine::Scene::Extension {
public:
    std::int64_t Net() const { return net_; }
    void Add(std::int64_t amount) { net_ += amount; }

private:
    std::int64_t net_ = 0;
};

// The scene's ledger; nullptr when nothing was recorded there yet.
const Ledger* LedgerOf(const engine::Scene& scene);

}  // namespace MoneyFlow
