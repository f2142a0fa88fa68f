// The raider of money piles: the level's one thief, reused for every raid.
//
//   Steal(pile)   walk to the pile's first usage position; there the bag may
//                 hold _stealPercentage of the pile's Count (truncated) and the
//                 pile hands bills to it; once the bag is full, after _runDelay,
//                 run to an escape point (of several, never the last one);
//   escape        the bills in the bag are lost with him: the money ledger
//                 records the theft and the pile's record forgets them;
//   DropStealed   caught (at any time of a raid, once): he stops, shows his
//                 failure pose ("IsRobberFail") and _despawnCooldown later the
//                 loot comes back to the player as a reward burst.
//
// Until a raid ends the pile's record still counts the bills in the bag, so a
// game killed while he runs keeps them on the pile. DespawnEvent ends every
// raid; DropStealedEvent marks a caught one.
//
// Trace: `thief_caught` with the bills returned, `thief_escaped` with the
// bills lost.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
namespace CoroutineWrapper {
class Timer;
}
class AssistantGatherer;
class IRewardSpawner;
class MoneyStorage;
class NPCMover;

class Thief : public engine::Component {
public:
    Thief();
    ~Thief() override;

    engine::Event<> DespawnEvent;
    engine::Event<> DropStealedEvent;

    void Fields(engine::FieldVisitor& v) override;

    // Carries the stolen money; its kind is Money.
    AssistantGatherer* Gatherer() const { return _gatherer; }
    NPCMover* Mover() const { return _mover; }
    bool InProcess() const { return _inProcess; }
    bool Failed() const { return _fail; }
    MoneyStorage* CurrentStorage() const { return _currentStorage; }
    float StealPercentage() const { return _stealPercentage; }
    // The bills in the bag.
    std::int32_t Loot() const;

    void Steal(MoneyStorage* storage);
    void DropStealed();
    void WaitRun() {}

protected:
    void Awake() override;

private:
    void ArriveAtPile();
    void BagFull();
    void Run();
    void Despawn();
    void Forget();

    NPCMover* _mover = nullptr;
    AssistantGatherer* _gatherer = nullptr;
    std::vector<engine::Transform*> _escapePoints;
    IRewardSpawner* _rewardSpawner = nullptr;
    engine::Animator* _animator = nullptr;
    float _runDelay = 0.5f;
    float _stealPercentage = 0.3f;
    float _despawnCooldown = 0.2f;

    bool _inProcess = false;
    bool _fail = false;
    MoneyStorage* _currentStorage = nullptr;
    std::unique_ptr<CoroutineWrapper::Timer> _runTimer;
    std::unique_ptr<CoroutineWrapper::Timer> _despawnTimer;
};
