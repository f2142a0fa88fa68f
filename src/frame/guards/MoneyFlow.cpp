/*
 * Keeps a running net of money per scene and, when tracing is on, emits an event for each change.
 * Record reaches the ledger through the component's scene, attaching one on the first nonzero
 * amount; LedgerOf only looks it up.
 */
#include "frame/guards/MoneyFlow.h"

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace MoneyFlow {

std::string_view ReasonName(Reason reason) {
    switch (reason) {
        case Reason::Payment: return "payment";
        case Reason::Purchase: return "purchase";
        case Reason::Reward: return "reward";
        case Reason::Income: return "income";
        case Reason::Restore: return "restore";
        case Reason::Discard: return "discard";
        case Reason::Theft: return "theft";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

void Record(const engine::Component& by, Reason reason, std::int64_t amount) {
    if (amount == 0) return;
    engine::Scene& scene = by.scene();
    Ledger* ledger = scene.GetExtension<Ledger>();
    if (!ledger) ledger = &scene.AddExtension(std::make_unique<Ledger>());
    ledger->Add(amount);
    engine::TraceLog& trace = by.engine().Trace();
    // The ledger has already moved here, so turning tracing off does not change the net.
    if (!trace.Enabled()) return;
    trace.Emit(engine::trace::MoneyFlow,
               {{"object", by.gameObject().Path()}, {"reason", ReasonName(reason)}, {"amount", amount}});
}

const Ledger* LedgerOf(const engine::Scene& scene) { return scene.GetExtension<Ledger>(); }

}  // namespace MoneyFlow
