/*
 * Compares, on each Step, what the holders of every live scene claim with what the pools and the
 * money ledger say, and gathers the mismatches as text. For one scene the order is fixed:
 * CollectClaims rebuilds and sorts claims_, CheckPools looks items up in it and adds up the loose
 * bills, and CheckMoney compares balances plus bills with the ledger. The list held_ spans all
 * scenes of a frame and becomes heldBefore_ for the next one, so that a wrong sum can be traced to
 * the holders that changed. A non-empty report goes to broken_ if it is set; otherwise it ends the
 * process.
 */
#include "frame/level/InvariantCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "frame/guards/MoneyFlow.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedMoney.h"
#include "items/IItemHolder.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/pool/ObjectPool.h"
#include "platform/tween/TweenManager.h"
#include "storages/BaseStorage.h"

namespace {

void StopTheRun(const std::string& message) {
    std::fprintf(stderr, "barnloop: invariant broken at the end of a frame:\n%s", message.c_str());
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

// Pooled copies share their template's name: the copy's place in its pool tells them apart.
std::string Describe(const BaseCarriedObject& item, const engine::ObjectPool* pool = nullptr) {
    if (!pool) pool = item.Pool();
    std::string text = item.gameObject().Path() + " (" + std::string(ConsumableTypeName(item.ConsumableType()));
    if (pool) {
        // The place counts from 0, so the first copy is "copy 0". The search is linear, which is
        // fine because text is built only for a broken rule.
        const auto& copies = pool->Objects();
        const auto at = std::find(copies.begin(), copies.end(), &item.gameObject());
        if (at != copies.end()) text += ", copy " + std::to_string(at - copies.begin()) + " of its pool";
    }
    return text + ")";
}

std::string Describe(const engine::Component& holder, std::string_view as) {
    std::string text = holder.gameObject().Path();
    if (!as.empty()) text += " (" + std::string(as) + ")";
    return text;
}

// Passes what a holder reports into the caller's claim list. The list type is known only to the
// constructor: its captureless lambda becomes a plain function pointer that casts list_ back, so
// the class itself needs no template parameter.
class ClaimCollector final : public HeldItems {
public:
    template <class Claims>
    ClaimCollector(Claims& claims, const engine::Component*& holder)
        : add_([](void* list, const BaseCarriedObject* item, const engine::Component* holder, std::string_view as,
                  bool banked) { static_cast<Claims*>(list)->push_back({item, holder, as, banked}); }),
          list_(&claims),
          holder_(holder) {}
    void Item(const BaseCarriedObject* item, std::string_view as) override {
        // Empty slots are dropped here; otherwise two of them would sort together as one null item
        // held twice.
        if (item) add_(list_, item, holder_, as, false);
    }
    // A banked bill is already part of a balance. The flag makes CheckPools leave its value out,
    // while the claim still shows that the bill has a holder.
    void BankedBill(const BaseCarriedObject* bill) override {
        if (bill) add_(list_, bill, holder_, "banked, flying home", true);
    }

private:
    void (*add_)(void*, const BaseCarriedObject*, const engine::Component*, std::string_view, bool);
    void* list_;
    // A reference to the caller's pointer, not a copy: one collector serves the whole scene, and
    // the caller changes the pointer before each visit.
    const engine::Component*& holder_;
};

}  // namespace

InvariantCheck& InvariantCheck::Install(engine::Engine& engine) {
    auto check = std::make_unique<InvariantCheck>();
    // Taken before the move: ownership passes to the engine, but the object stays at the same
    // address.
    InvariantCheck& ref = *check;
    engine.SetSystem(engine::FrameStage::Checks, std::move(check));
    return ref;
}

// A build with the macro defined always checks. Otherwise the environment variable must be exactly
// "1"; "true" or "01" leaves the check off.
bool InvariantCheck::WantedByDefault() {
#ifdef BARNLOOP_CHECK_INVARIANTS
    return true;
#else
    const char* wanted = std::getenv("BARNLOOP_CHECK_INVARIANTS");
    return wanted && std::string_view(wanted) == "1";
#endif
}

void InvariantCheck::InstallInEveryEngine() {
    engine::Engine::SetCreationHook([](engine::Engine& engine) { Install(engine); });
}

void InvariantCheck::Step(engine::Engine& engine) {
    const std::string problems = Check(engine);
    if (problems.empty()) return;
    if (broken_) broken_(problems);
    else StopTheRun(problems);
}

std::string InvariantCheck::Check(engine::Engine& engine) {
    std::string problems;
    // After the swap at the end of the last call this list holds data from an older frame, so it
    // must be emptied first.
    held_.clear();
    offScenes_.clear();
    for (const auto& scene : engine.Scenes()) {
        if (scene->IsLive() && !scene->IsUnloading()) CheckScene(*scene, problems);
    }
    // Per holder, what it holds this frame, to name those that moved when a sum is off.
    std::sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.holder < b.holder; });
    // A holder has one entry for its balance and one for each bill, and sorting has put them side
    // by side. They are merged in place: A 5, A 10, B 3 becomes A 15, B 3 with kept = 2. Writing
    // never overtakes reading, since kept is at most the index being read.
    std::size_t kept = 0;
    for (const Held& h : held_) {
        if (kept > 0 && held_[kept - 1].holder == h.holder) held_[kept - 1].money += h.money;
        else held_[kept++] = h;
    }
    held_.resize(kept);
    // Runs after the merge, because MovedMoney expects one entry per holder in sorted order, and
    // before the swap, while heldBefore_ is still the previous frame.
    for (const engine::Scene* scene : offScenes_) problems += MovedMoney(*scene);
    heldBefore_.swap(held_);
    return problems;
}

void InvariantCheck::CheckScene(engine::Scene& scene, std::string& problems) {
    std::int64_t balances = 0;
    std::int64_t bills = 0;
    CollectClaims(scene, problems, balances);
    // Pools and money are the level's: a scene without a container (a test's
    // hand-made stage, whose pools and bills the test owns) is checked for
    // claims and counts only.
    if (!scene.GetExtension<engine::Container>()) return;
    CheckPools(scene, problems, bills);
    CheckMoney(scene, balances + bills, problems);
}

// ---- items

void InvariantCheck::CollectClaims(engine::Scene& scene, std::string& problems, std::int64_t& balances) {
    claims_.clear();
    const engine::Component* current = nullptr;
    ClaimCollector collector(claims_, current);
    for (const auto& object : scene.Objects()) {
        for (const auto& component : object->Components()) {
            if (!MayHoldItems(*component)) continue;
            auto* holder = dynamic_cast<IItemHolder*>(component.get());
            if (!holder) continue;
            // Must be set before the visit: the collector reads this variable for every item the
            // holder reports.
            current = component.get();
            holder->VisitHeldItems(collector);
            if (const std::int64_t balance = holder->HeldBalance(); balance != 0) {
                balances += balance;
                held_.push_back({current, &scene, balance});
            }
            if (const auto* storage = dynamic_cast<const BaseStorage*>(component.get())) {
                // Only a storage that says it counts its stacks is compared; for others the two
                // numbers may differ.
                if (storage->CountsItsStacks() && storage->ExpectedOnStacks() != storage->GetCount()) {
                    problems += "  storage " + object->Path() + " counts " + std::to_string(storage->ExpectedOnStacks()) +
                                " items but its stacks hold " + std::to_string(storage->GetCount()) + "\n";
                }
            }
        }
    }
    // Sorting by item puts double claims next to each other and is also what ClaimOf's binary
    // search relies on.
    std::sort(claims_.begin(), claims_.end(), [](const Claim& a, const Claim& b) { return a.item < b.item; });
    // Each claim is compared with the one before it, so an item held by three holders gives two
    // lines.
    for (std::size_t i = 1; i < claims_.size(); ++i) {
        if (claims_[i].item != claims_[i - 1].item) continue;
        problems += "  item " + Describe(*claims_[i].item) + " is held twice: by " +
                    Describe(*claims_[i - 1].holder, claims_[i - 1].as) + " and by " +
                    Describe(*claims_[i].holder, claims_[i].as) + "\n";
    }
}

// A level has thousands of components and few holders: the cross-cast is
// asked once per class, not once per component and frame.
bool InvariantCheck::MayHoldItems(const engine::Component& component) {
    // typeid of a reference to a polymorphic object gives its actual class, so the answer is
    // stored per concrete class.
    const std::type_index type(typeid(component));
    const auto known = holderClasses_.find(type);
    if (known != holderClasses_.end()) return known->second;
    const bool holds = dynamic_cast<const IItemHolder*>(&component) != nullptr;
    holderClasses_.emplace(type, holds);
    return holds;
}

// Needs claims_ sorted by item, as CollectClaims leaves it. For an item claimed twice it returns
// the first of the two entries; nullptr means nobody claims it.
const InvariantCheck::Claim* InvariantCheck::ClaimOf(const BaseCarriedObject* item) const {
    auto it = std::lower_bound(claims_.begin(), claims_.end(), item,
                               [](const Claim& c, const BaseCarriedObject* i) { return c.item < i; });
    return it != claims_.end() && it->item == item ? &*it : nullptr;
}

void InvariantCheck::CheckPools(engine::Scene& scene, std::string& problems, std::int64_t& bills) {
    const auto* container = scene.GetExtension<engine::Container>();
    if (!container) return;
    engine::TweenManager& tweens = scene.engine().Tweens();
    for (const auto& pool : container->Pools()) {
        // Sorted in a copy, so the pool's own order is untouched and each object can be looked up
        // by binary search.
        despawned_.assign(pool->Despawned().begin(), pool->Despawned().end());
        std::sort(despawned_.begin(), despawned_.end());
        for (const engine::GameObject* object : pool->Objects()) {
            const auto* item = object->GetComponent<BaseCarriedObject>();
            // Pools also hold objects that aren't carried items; those have no claims to check.
            if (!item) continue;
            const bool inPool = std::binary_search(despawned_.begin(), despawned_.end(), object);
            const Claim* claim = ClaimOf(item);
            if (inPool) {
                if (claim) {
                    problems += "  item " + Describe(*item, pool.get()) + " is back in its pool but still held by " +
                                Describe(*claim->holder, claim->as) + "\n";
                }
                // An item in its pool never counts as money, even if someone still claims it.
                continue;
            }
            // An item moving between holders may be claimed by neither for a while; a running
            // tween on its transform accounts for it.
            if (!claim && !tweens.HasTweens(&item->transform())) {
                problems += "  item " + Describe(*item, pool.get()) + " is out of its pool and held by nobody\n";
            }
            // A bill in flight without a claim still counts towards the scene's sum but is listed
            // under no holder.
            if (item->ConsumableType() == ConsumableType::Money && !(claim && claim->banked)) {
                bills += item->Cost();
                if (claim) held_.push_back({claim->holder, &scene, item->Cost()});
            }
        }
    }
}

// ---- money

void InvariantCheck::CheckMoney(engine::Scene& scene, std::int64_t held, std::string& problems) {
    const MoneyFlow::Ledger* ledger = MoneyFlow::LedgerOf(scene);
    // A scene without a ledger counts as 0 recorded, so it passes as long as it holds no money.
    // With 100 restored and a purchase of 30 the ledger says 70, which a wallet of 50 and two
    // loose bills of 10 match.
    const std::int64_t recorded = ledger ? ledger->Net() : 0;
    if (held == recorded) return;
    problems += "  money of scene " + scene.Name() + ": " + std::to_string(held) + " held, but " +
                std::to_string(recorded) + " came in by traced payments, purchases, rewards and restores\n";
    // Only noted here: the list of holders is complete and merged once every scene has been
    // checked.
    offScenes_.push_back(&scene);
}

// Only holders standing this frame are named: one held before and gone since
// may be destroyed already.
std::string InvariantCheck::MovedMoney(const engine::Scene& scene) const {
    // Both lists are sorted by holder address, so one walk through them finds a holder's earlier
    // entry without a search.
    std::string moved;
    std::int64_t gone = 0;
    auto before = heldBefore_.begin();
    for (const Held& now : held_) {
        while (before != heldBefore_.end() && before->holder < now.holder) {
            if (before->scene == &scene) gone += before->money;
            ++before;
        }
        if (now.scene != &scene) continue;
        // A holder with no entry in the previous frame starts from 0: a wallet first seen with 40
        // is listed as "0 -> 40". Unchanged holders are left out.
        const std::int64_t was = before != heldBefore_.end() && before->holder == now.holder ? before->money : 0;
        if (was != now.money) {
            moved += "    " + now.holder->gameObject().Path() + ": " + std::to_string(was) + " -> " +
                     std::to_string(now.money) + "\n";
        }
    }
    for (; before != heldBefore_.end(); ++before) {
        if (before->scene == &scene) gone += before->money;
    }
    if (gone != 0) moved += "    holders gone since the last frame held " + std::to_string(gone) + "\n";
    if (moved.empty()) moved = "    no holder changed since the last frame\n";
    return "  money moved in " + scene.Name() + " since the last frame:\n" + moved;
}
