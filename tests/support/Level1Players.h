// A competent player of Level1 for the tests and the price-tuning bench: the
// way it plays, with what it spends on left to the player built on it.
//
//   testsupport::GreedyPlayer greedy(engine, *scene);   // buys the cheapest thing on offer
//   testsupport::QuestPlayer quest(engine, *scene);     // buys only what the quest asks for
//   player.PlayUntil(1500.0, [&] { return player.Bought("BuyFarm"); });
//   for (const auto& p : player.Purchases()) ...        // what it bought, when, for how much
//
// It plays with the on-screen stick, as a thumb does: each frame it points
// the stick along the navigation mesh's shortest walk to where it is going,
// and lets go to stand. Its rounds alternate between the shelves (both fields
// harvested onto the wheat and corn shelves) and the fabrics that stand (wheat
// into the mill, flour into the bakery, bread onto its shelf, corn to the hens,
// eggs onto their shelf), and every round ends behind the cash desk, serving
// the line and banking the pile; reward bills left on the ground are walked
// over on the way. Between two moves it asks Spend() whether to buy something
// first: the offers (every buy place standing in the level and the next level
// of every upgrade whose plate the menu shows) are listed by Offers(), and
// Buy() pays for one (standing on the place, or through the menu's buttons).
// A player that plays for itself (an autoplay) grows from here: more rounds,
// another Spend().
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "customers/ConsumersQueue.h"
#include "gatherers/PlayerGatherer.h"
#include "items/ConsumableType.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/JoystickModel.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/ui/Button.h"
#include "progression/BaseTutorialPart.h"
#include "progression/Quest.h"
#include "progression/RewardSpawner.h"
#include "purchases/BaseBuyPlace.h"
#include "purchases/HiringWorkerPlace.h"
#include "upgrades/BaseWorkerUpgrader.h"
#include "upgrades/PlayerUpgrader.h"
#include "upgrades/UpgradableObjectInfo.h"
#include "upgrades/UpgradePanel.h"
#include "upgrades/UpgradePlate.h"

namespace testsupport {

// Points the stick as a thumb would, along the navigation mesh's shortest walk
// from `at` to `target` (straight at it without a mesh). `corners` is scratch.
inline void SteerAlongTheMesh(engine::Engine& engine, engine::JoystickModel& stick, const PlayerMover& mover,
                              engine::Vector3 at, engine::Vector3 target, std::vector<engine::Vector3>& corners) {
    engine::Vector3 next = target;
    if (auto* navigation = engine::NavigationWorld::Of(engine)) {
        corners.clear();
        if (navigation->CalculatePath(at, target, &corners))
            for (const engine::Vector3& corner : corners) {
                const float cx = corner.x - at.x, cz = corner.z - at.z;
                if (cx * cx + cz * cz > 0.2f * 0.2f) {
                    next = corner;
                    break;
                }
            }
    }
    float wx = next.x - at.x, wz = next.z - at.z;
    const float length = std::sqrt(wx * wx + wz * wz);
    if (length < 1e-4f) return;
    wx /= length;
    wz /= length;
    engine::Vector3 right = mover.RelativeRight(), forward = mover.RelativeForward();
    if (right.x * right.x + right.z * right.z < 1e-6f) right = {1.f, 0.f, 0.f};  // steering by the world's axes
    if (forward.x * forward.x + forward.z * forward.z < 1e-6f) forward = {0.f, 0.f, 1.f};
    stick.SetOffset({wx * right.x + wz * right.z, wx * forward.x + wz * forward.z});
}

class Level1Player {
public:
    struct Purchase {
        double t = 0;       // game seconds
        std::string what;   // a buy place's name, or PLATE/speed, PLATE/capacity
        int price = 0;
    };
    // The wallet every kSampleSeconds of game time: what it holds and all it has taken in.
    struct Sample {
        double t = 0;
        int money = 0;
        long earned = 0;
    };
    static constexpr double kSampleSeconds = 5.0;

    Level1Player(engine::Engine& engine, engine::Scene& scene) : _engine(engine), _scene(scene) {
        _player = Find<Player>("Player");
        _stick = Find<engine::JoystickModel>("UI/Joystick");
        for (const auto& object : scene.Objects())
            for (const auto& component : object->Components()) {
                if (auto* place = dynamic_cast<BaseBuyPlace*>(component.get())) _places.push_back(place);
                if (auto* station = dynamic_cast<BaseWorkerUpgrader*>(component.get())) {
                    _infos.push_back(&station->BuildingInfo());
                    _infos.push_back(&station->HelperWorkerInfo());
                }
                if (auto* station = dynamic_cast<PlayerUpgrader*>(component.get())) _infos.push_back(&station->PlayerInfo());
            }
        _wasBought.assign(_places.size(), false);
        _rewards = Find<RewardSpawner>("Rewards");
    }
    virtual ~Level1Player() = default;
    Level1Player(const Level1Player&) = delete;
    Level1Player& operator=(const Level1Player&) = delete;

    bool Ready() const { return _player && _player->Gatherer() && _stick; }
    const std::vector<Purchase>& Purchases() const { return _purchases; }
    const std::vector<Sample>& Samples() const { return _samples; }
    // Money taken in (banked, rewards) per game minute over the `window`
    // seconds before `t`, from the samples (piles come in lumps: a few minutes
    // even them out).
    double IncomePerMinuteBefore(double t, double window = 180.0) const {
        const Sample* end = nullptr;
        const Sample* start = nullptr;
        for (const Sample& s : _samples) {
            if (s.t <= t) end = &s;
            if (s.t <= t - window) start = &s;
        }
        if (!end) return 0.0;
        const double from = start ? start->t : 0.0;
        const long before = start ? start->earned : 0;
        return end->t > from ? static_cast<double>(end->earned - before) * 60.0 / (end->t - from) : 0.0;
    }
    bool Bought(const std::string& place) const {
        return std::any_of(_purchases.begin(), _purchases.end(), [&](const Purchase& p) { return p.what == place; });
    }

    // Steps the engine until `seconds` of game time have passed or `stop` says so.
    void PlayUntil(double seconds, const std::function<bool()>& stop = {}) {
        while (_engine.Time() < seconds && !(stop && stop())) PlayFrame();
    }
    // One frame of play: a look at what to do, a step of the engine.
    void PlayFrame() {
        Decide();
        _engine.Step(1.f / 60.f);
        NoteBoughtPlaces();
        NoteMoney();
    }

private:
    // Somewhere to go and what to do there: stand at least `minStay` seconds,
    // then until `done` says so or `maxStay` has passed.
    struct Task {
        engine::Vector3 target;
        float minStay = 0.f;
        float maxStay = 0.f;
        std::function<bool()> done;
        bool arrived = false;
        float stood = 0.f;
        float walked = 0.f;
        float closest = 1e9f;
        float sinceCloser = 0.f;
    };

    template <class T>
    T* Find(const char* path) const {
        engine::GameObject* object = _scene.Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    bool Standing(const char* path) const {
        engine::GameObject* object = _scene.Find(path);
        return object && object->ActiveInHierarchy();
    }
    engine::Vector3 At(const char* path, engine::Vector3 offset = {}) const {
        engine::GameObject* object = _scene.Find(path);
        engine::Vector3 p = object ? object->transform().Position() : engine::Vector3{};
        return {p.x + offset.x, 0.f, p.z + offset.z};
    }
    int Holding(ConsumableType kind) const { return _player->Gatherer()->Stack().GetCountOf(kind); }
    bool Empty() const { return _player->Gatherer()->Stack().IsEmpty(); }

    void Go(engine::Vector3 target) { _tasks.push_back({target, 0.f, 0.f, {}}); }
    void Stand(engine::Vector3 target, float minStay, float maxStay, std::function<bool()> done) {
        _tasks.push_back({target, minStay, maxStay, std::move(done)});
    }
    void PutAway(const char* storage, ConsumableType kind, engine::Vector3 offset = {}) {
        Stand(At(storage, offset), 0.5f, 4.f, [this, kind] { return Holding(kind) == 0; });
    }
    void TakeFrom(const char* storage, ConsumableType kind, int wanted, float wait) {
        Stand(At(storage), 0.5f, wait, [this, kind, wanted] { return Holding(kind) >= wanted; });
    }
    void Sweep(const char* field) {
        const engine::Vector3 c = At(field);
        Go({c.x - 2.2f, 0.f, c.z});
        Go({c.x + 2.2f, 0.f, c.z});
    }
    // The bills of a reward burst lying about, walked over one by one.
    void CollectRewardBills() {
        if (!_rewards) return;
        for (const CarriedMoney* bill : _rewards->MoneyList()) {
            const engine::Vector3 p = bill->transform().Position();
            Go({p.x, 0.f, p.z});
        }
    }
    void Checkout() {
        auto* line = Find<ConsumersQueue>("Shop/Checkout/Line");
        Stand({0.8f, 0.f, 11.f}, 2.f, 10.f, [line] { return !line || line->Consumers().empty(); });
    }

    // One round, planned from what stands now.
    void PlanRound() {
        _fabricRound = !_fabricRound && Standing("Mill");
        if (!_fabricRound) {
            Sweep("WheatField");
            PutAway("Shop/WheatShelf", ConsumableType::Wheat, {0.f, 0.f, -1.f});
            Sweep("CornField");
            PutAway("Shop/CornShelf", ConsumableType::Corn, {0.f, 0.f, -1.f});
        } else {
            Sweep("WheatField");
            PutAway("Mill/Wheat", ConsumableType::Wheat);
            if (Standing("HenHouse")) {
                Sweep("CornField");
                PutAway("HenHouse/Corn", ConsumableType::Corn);
                if (Standing("Shop/EggShelf")) {
                    TakeFrom("HenHouse/Eggs", ConsumableType::Egg, 4, 4.f);
                    PutAway("Shop/EggShelf", ConsumableType::Egg, {-0.5f, 0.f, 0.f});
                }
            }
            if (Standing("Bakery")) {
                TakeFrom("Mill/Flour", ConsumableType::Flour, 3, 4.f);
                PutAway("Bakery/Flour", ConsumableType::Flour);
                TakeFrom("Bakery/Bread", ConsumableType::Bread, 2, 4.f);
                PutAway("Shop/BreadShelf", ConsumableType::Bread, {0.f, 0.f, -1.f});
            }
        }
        CollectRewardBills();
        Checkout();
        // What has nowhere to go (more than the shelves took) goes into the bin,
        // from inside its volume: standing 1.2 m before the bin, the farmer was
        // outside it, and what he did not throw while walking past stayed on
        // his stack round after round (eggs, the egg shelf being full) until it
        // left room for three sheaves a harvest, and the wheat and bread shelves
        // stood empty.
        Stand(At("TrashBin", {0.f, 0.f, -0.6f}), 0.f, 12.f, [this] { return Empty(); });
    }

protected:
    // Something on offer: a buy place, or the next level of an upgrade track.
    struct Offer {
        int price = 0;
        BaseBuyPlace* place = nullptr;  // or an upgrade, by its menu button:
        std::string button;             // the track's Buy button, by path
        std::string what;               // as Purchase::what names it
    };

    // What is on offer now, whatever the wallet holds.
    std::vector<Offer> Offers() const {
        std::vector<Offer> offers;
        for (BaseBuyPlace* p : _places) {
            if (!p->gameObject().ActiveInHierarchy() || !p->Enabled() || p->IsBought() || p->Cost() <= 0) continue;
            if (auto* hiring = dynamic_cast<HiringWorkerPlace*>(p); hiring && hiring->Blocked()) continue;
            offers.push_back({p->Cost(), p, {}, p->gameObject().Name()});
        }
        for (UpgradableObjectInfo* info : _infos) {
            UpgradePlate* plate = info->GetUpgradePlate();
            if (!info->UpgradableObject() || !plate || plate->LockState()) continue;
            const auto offer = [&](const auto& table, const char* track) {
                if (table.IsComplete() || table.CurrentLevel() >= static_cast<int>(table.Costs().size())) return;
                if (!table.GetUpgradePanel()) return;
                offers.push_back({table.Costs()[static_cast<std::size_t>(table.CurrentLevel())], nullptr,
                                  table.GetUpgradePanel()->gameObject().Path() + "/Buy",
                                  plate->gameObject().Name() + "/" + track});
            };
            offer(info->SpeedUpgradeInfo(), "speed");
            offer(info->CapacityUpgradeInfo(), "capacity");
        }
        return offers;
    }

    // Pays for an offer the wallet holds the price of: walks onto the place
    // first, or presses the track's button in the menu. True when under way.
    bool Buy(const Offer& offer) {
        if (offer.price > Money()) return false;
        if (BaseBuyPlace* place = offer.place) {
            _tasks.push_front({place->transform().Position(), 0.8f, 8.f, [this, place] {
                                   return place->IsBought() || place->Cost() <= 0 || Money() == 0;
                               }});
            return true;
        }
        engine::GameObject* menu = _scene.Find("UpgradeMenu");
        if (menu && !menu->ActiveInHierarchy()) engine::Button::PressByPath(_engine, "UpgradeMenuButton");
        if (!engine::Button::PressByPath(_engine, offer.button)) return false;
        _purchases.push_back({_engine.Time(), offer.what, offer.price});
        // Shelf levels leave the menu open; a player closes it to walk on.
        if (menu && menu->ActiveInHierarchy()) engine::Button::PressByPath(_engine, "UpgradeMenuButton");
        return true;
    }

    int Money() const { return _player->Gatherer()->Money(); }
    engine::Engine& GameEngine() const { return _engine; }
    engine::Scene& GameScene() const { return _scene; }

    // Between two moves: what to buy first, if anything (through Buy). True when it bought.
    virtual bool Spend() = 0;

private:
    void NoteMoney() {
        const int money = Money();
        if (money > _lastMoney) _earned += money - _lastMoney;
        _lastMoney = money;
        if (_engine.Time() >= _nextSample) {
            _samples.push_back({_engine.Time(), money, _earned});
            _nextSample += kSampleSeconds;
        }
    }

    void NoteBoughtPlaces() {
        for (std::size_t i = 0; i < _places.size(); ++i) {
            if (_wasBought[i] || !_places[i]->IsBought()) continue;
            _wasBought[i] = true;
            _purchases.push_back({_engine.Time(), _places[i]->gameObject().Name(),
                                  static_cast<int>(_places[i]->StartCost())});
        }
    }

    void Decide() {
        PlayerMover* mover = _player->Mover();
        if (!mover || !mover->Enabled()) {  // watching a building rise or an upgrade shown
            _stick->SetOffset({0.f, 0.f});
            return;
        }
        if (_tasks.empty() || !_tasks.front().arrived) {
            // Between two moves: the cheapest thing on offer first.
            if (!_buying && Spend()) _buying = !_tasks.empty() && _tasks.front().done != nullptr;
            if (_tasks.empty()) PlanRound();
        }
        Task& task = _tasks.front();
        const float dt = 1.f / 60.f;
        const engine::Vector3 at = _player->transform().Position();
        if (!task.arrived) {
            const float dx = task.target.x - at.x, dz = task.target.z - at.z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            task.walked += dt;
            if (distance < task.closest - 0.05f) {
                task.closest = distance;
                task.sinceCloser = 0.f;
            } else {
                task.sinceCloser += dt;
            }
            // There, or as near as the way lets it come (a wall, a customer in the way).
            if (distance < 0.35f || task.sinceCloser > 1.5f || task.walked > 30.f) {
                task.arrived = true;
            } else {
                Steer(at, task.target, mover);
                return;
            }
        }
        _stick->SetOffset({0.f, 0.f});
        task.stood += dt;
        if (task.stood >= task.minStay && (!task.done || task.done() || task.stood >= task.maxStay)) {
            _tasks.pop_front();
            _buying = false;
        }
    }

    void Steer(engine::Vector3 at, engine::Vector3 target, PlayerMover* mover) {
        SteerAlongTheMesh(_engine, *_stick, *mover, at, target, _corners);
    }

    engine::Engine& _engine;
    engine::Scene& _scene;
    Player* _player = nullptr;
    engine::JoystickModel* _stick = nullptr;
    std::vector<BaseBuyPlace*> _places;
    std::vector<bool> _wasBought;
    std::vector<UpgradableObjectInfo*> _infos;
    std::deque<Task> _tasks;
    std::vector<engine::Vector3> _corners;
    std::vector<Purchase> _purchases;
    RewardSpawner* _rewards = nullptr;
    std::vector<Sample> _samples;
    int _lastMoney = 0;
    long _earned = 0;
    double _nextSample = 0.0;
    bool _fabricRound = false;
    bool _buying = false;
};


// Spends greedily: the cheapest thing on offer, as soon as the wallet holds its price.
class GreedyPlayer final : public Level1Player {
public:
    using Level1Player::Level1Player;

protected:
    bool Spend() override {
        const int money = Money();
        const Offer* best = nullptr;
        const std::vector<Offer> offers = Offers();
        for (const Offer& o : offers) {
            // A place before an upgrade of the same price, as the places come first in the list.
            if (o.price <= money && (!best || o.price < best->price)) best = &o;
        }
        return best && Buy(*best);
    }
};

// Buys only what the quest chain asks for: the buy place the current quest
// points at (its arrow's target), once the wallet holds its price; nothing
// else, no upgrade. It plays its rounds meanwhile, which do what the other
// quests ask (harvest, stock, serve, feed the fabrics).
class QuestPlayer final : public Level1Player {
public:
    QuestPlayer(engine::Engine& engine, engine::Scene& scene) : Level1Player(engine, scene) {
        if (engine::GameObject* object = scene.Find("Quest")) _quest = object->GetComponent<Quest>();
    }

protected:
    bool Spend() override {
        const BaseTutorialPart* part = _quest ? _quest->CurPart() : nullptr;
        const engine::Transform* target = part ? part->PointerTarget() : nullptr;
        if (!target) return false;
        const std::vector<Offer> offers = Offers();
        for (const Offer& o : offers)
            if (o.place && &o.place->transform() == target) return Buy(o);
        return false;
    }

private:
    Quest* _quest = nullptr;
};

}  // namespace testsupport
