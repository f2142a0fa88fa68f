// The game's own invariants, checked at the end of every frame (the engine's
// FrameStage::Checks), scene by scene:
//
//   items    every carried item of the scene's pools is held by exactly one
//            holder: its pool (despawned), a stack, or a list of an IItemHolder
//            (items/IItemHolder.h); an item out of its pool that nobody names
//            must at least be moving under a tween (a flight);
//   counts   every storage's Count agrees with the items its stacks hold;
//   money    wallet balances plus the bills out of their pools (banked bills
//            not counted twice) equal what MoneyFlow recorded for the scene
//            (frame/guards/MoneyFlow.h): money only appears or vanishes by a
//            traced payment, purchase, reward, income, restore, discard or theft.
//
// A broken invariant is reported with the objects involved and stops the run:
// by default the message goes to stderr and the process aborts. Tests set
// their own handler. The check allocates nothing frame after frame once its
// lists have grown to the level's size.
//
// Where it is on: every engine of the sanitizer build (tests included, through
// Engine::SetCreationHook), and every run of the game executable that sets
// BARNLOOP_CHECK_INVARIANTS=1 (the end-to-end tests do). Release runs skip it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {
class Component;
class Scene;
}  // namespace engine
class BaseCarriedObject;

class InvariantCheck final : public engine::FrameSystem {
public:
    using BrokenHandler = std::function<void(const std::string& message)>;

    // Installs a check on `engine`, which keeps it; returns it.
    static InvariantCheck& Install(engine::Engine& engine);
    // True in the sanitizer build and when BARNLOOP_CHECK_INVARIANTS=1 is set.
    static bool WantedByDefault();
    // Makes every engine created from now on install a check (the sanitizer build of the tests).
    static void InstallInEveryEngine();

    void OnBroken(BrokenHandler handler) { broken_ = std::move(handler); }

    void Step(engine::Engine& engine) override;
    // One pass over every scene; the problems found, one per line, empty when sound.
    std::string Check(engine::Engine& engine);

private:
    struct Claim {
        const BaseCarriedObject* item;
        const engine::Component* holder;
        std::string_view as;
        bool banked;
    };
    struct Held {
        const engine::Component* holder;
        const engine::Scene* scene;
        std::int64_t money;
    };

    void CheckScene(engine::Scene& scene, std::string& problems);
    void CollectClaims(engine::Scene& scene, std::string& problems, std::int64_t& balances);
    void CheckPools(engine::Scene& scene, std::string& problems, std::int64_t& bills);
    void CheckMoney(engine::Scene& scene, std::int64_t held, std::string& problems);
    const Claim* ClaimOf(const BaseCarriedObject* item) const;
    bool MayHoldItems(const engine::Component& component);
    std::string MovedMoney(const engine::Scene& scene) const;

    BrokenHandler broken_;
    std::vector<Claim> claims_;
    std::vector<const engine::GameObject*> despawned_;
    std::vector<Held> held_;
    std::vector<Held> heldBefore_;
    std::vector<const engine::Scene*> offScenes_;
    std::unordered_map<std::type_index, bool> holderClasses_;
};
