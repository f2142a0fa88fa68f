/*
 * Keeps an object's two upgrade levels in step with the object itself, its saved record and the
 * menu. Init either restores saved levels through the integer overloads or grants the first ones
 * through Upgrade with a null player. Purchases run through the same Upgrade, which checks the
 * lock, the table's end and the wallet before it changes a level. Apply then turns the level into
 * a value for the object, and CheckMaxLevel updates the plate list. SetUpgradableObject has to
 * come before Init, since without an object nothing is loaded or upgraded.
 */
#include "upgrades/UpgradableObjectInfo.h"

#include "frame/save/OwnerLoad.h"
#include "frame/save/RecordRepair.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/UpgradePlate.h"
#include "upgrades/IPlateOrder.h"

void UpgradableObjectInfo::Fields(engine::FieldVisitor& v) {
    v.Field("_speedUpgradeInfo", _speedUpgradeInfo);
    v.Field("_capacityUpgradeInfo", _capacityUpgradeInfo);
    v.Field("_upgradePlate", _upgradePlate);
    v.Field("_upgadeSorter", _upgadeSorter);
}

void UpgradableObjectInfo::Init(const std::string& saveName) {
    _saveName = saveName;
    if (!_upgradableObject) {
        _model = UpgraderModel{};
        return;
    }
    if (auto saved = SaveSystem::LoadForOwner<UpgraderModel>(_saveName)) {
        _model = *saved;
        // The integer overload restores without charging or saving, so the loaded record is not
        // rewritten here.
        UpgradeSpeed(_model.CurrentSpeedLevel());
        UpgradeCapacity(_model.CurrentCapacityLevel());
        // The restores settle a level beyond a table; what they settled on is
        // reported, and the record keeps its value until the next purchase.
        if (_speedUpgradeInfo.CurrentLevel() != _model.CurrentSpeedLevel())
            SaveSystem::ReportRepair(_station, _saveName, "_currentSpeedLevel", _model.CurrentSpeedLevel(),
                                     _speedUpgradeInfo.CurrentLevel());
        if (_capacityUpgradeInfo.CurrentLevel() != _model.CurrentCapacityLevel())
            SaveSystem::ReportRepair(_station, _saveName, "_currentCapacityLevel", _model.CurrentCapacityLevel(),
                                     _capacityUpgradeInfo.CurrentLevel());
        return;
    }
    _model = UpgraderModel{};
    // A null player takes the free branch of Upgrade, which moves a fresh table from level 0 to 1.
    // Each call saves, and the second save holds both levels.
    UpgradeSpeed(static_cast<Player*>(nullptr));
    UpgradeCapacity(static_cast<Player*>(nullptr));
}

void UpgradableObjectInfo::SaveModel() {
    // The name is empty until Init sets it, and without one there is no record to write.
    if (_saveName.empty()) return;
    // Traced as its station's save, in the station's engine.
    if (_station) {
        (void)SaveSystem::Saver::SaveAsync(*_station, _model, _saveName);
    } else {
        (void)SaveSystem::Saver::SaveAsync(_model, _saveName);
    }
}

template <class T>
void UpgradableObjectInfo::Apply(UpgradeInfo<T>& table) {
    const auto& values = table.ValueOnlevels();
    if (values.empty()) return;
    const std::int32_t level = table.CurrentLevel();
    // Levels count from 1 and values from 0, so with five values level 3 reads index 2. Level 0
    // shares index 0 with level 1, and a level of 9 is held to index 4.
    const std::size_t index = level <= 0 ? 0 : std::min(values.size() - 1, static_cast<std::size_t>(level - 1));
    if constexpr (std::is_same_v<T, float>)
        _upgradableObject->UpgradeSpeed(values[index]);
    else
        _upgradableObject->UpgradeCapacity(values[index]);
}

template <class T>
bool UpgradableObjectInfo::Upgrade(UpgradeInfo<T>& table, Player* player, std::string_view track) {
    if (!_upgradableObject) return false;
    // Copies the table's level into the model. It must run after IncreaseLevel and before
    // SaveModel, or the record would keep the old level.
    auto record = [&] {
        if constexpr (std::is_same_v<T, float>)
            _model.SetCurrentSpeedLevel(table.CurrentLevel());
        else
            _model.SetCurrentCapacityLevel(table.CurrentLevel());
    };
    // The free branch returns false although the level rose, so a caller that reacts to true
    // treats it as no purchase. It does not raise SuccessEvent either.
    if (!player) {
        table.IncreaseLevel();
        record();
        SaveModel();
        Apply(table);
        CheckMaxLevel();
        return false;
    }
    // A plate still locked belongs to something not there yet (a worker not
    // hired): its buttons buy nothing.
    if (_upgradePlate && _upgradePlate->LockState()) {
        TraceRefused("locked");
        return false;
    }
    if (table.CurrentLevel() >= table.MaxLevel()) {
        TraceRefused("maxed");
        return false;
    }
    PlayerGatherer* wallet = player->Gatherer();
    // The current level is the index of the next price: at level 2 with costs 0, 50, 120 the
    // charge is 120.
    const std::int32_t price = table.PriceAt(table.CurrentLevel());
    // The subtraction is done in 64 bits so that it cannot overflow. With 120 money and a price of
    // 120 the result is 0, and the purchase goes on.
    if (!wallet || static_cast<std::int64_t>(wallet->Money()) - price < 0) {
        TraceRefused("no money");
        return false;
    }
    const std::int32_t before = wallet->Money();
    wallet->Pay(price);
    // A wallet that cannot trade at the moment (catching the thief) pays
    // nothing, so it gets nothing either.
    if (price != 0 && wallet->Money() == before) {
        TraceRefused("wallet busy");
        return false;
    }
    // The level changes only after the payment has shown in the balance, so every refusal above
    // leaves table, model and record untouched.
    table.IncreaseLevel();
    record();
    Apply(table);
    SaveModel();
    Trace(track, table.CurrentLevel(), price);
    SuccessEvent.Invoke();
    CheckMaxLevel();
    return true;
}

bool UpgradableObjectInfo::UpgradeSpeed(Player* player) { return Upgrade(_speedUpgradeInfo, player, "speed"); }
bool UpgradableObjectInfo::UpgradeCapacity(Player* player) { return Upgrade(_capacityUpgradeInfo, player, "capacity"); }

void UpgradableObjectInfo::UpgradeSpeed(std::int32_t level) {
    if (!_upgradableObject) return;
    const std::int32_t n = _speedUpgradeInfo.MaxLevel();
    // With five values, a saved 3 stays 3, a saved -2 becomes 0 and a saved 8 becomes 4, which
    // leaves one more level to buy.
    if (level >= 1 && level <= n)
        _speedUpgradeInfo.SetCurrentLevel(level);
    else if (level <= 0)
        _speedUpgradeInfo.SetCurrentLevel(0);
    else
        _speedUpgradeInfo.SetCurrentLevel(n - 1);
    // Above the table the last value applies, whatever level is shown.
    if (level > n) {
        // Apply would read the lowered level, 4 of 5, and give the fourth value, so the last one
        // is passed directly.
        if (n > 0) _upgradableObject->UpgradeSpeed(_speedUpgradeInfo.ValueOnlevels().back());
    } else {
        Apply(_speedUpgradeInfo);
    }
    SuccessEvent.Invoke();
    CheckMaxLevel();
}

void UpgradableObjectInfo::UpgradeCapacity(std::int32_t level) {
    if (!_upgradableObject) return;
    const std::int32_t n = _capacityUpgradeInfo.MaxLevel();
    // Unlike speed, a level above the table is not clamped: with five values a saved 8 becomes 0,
    // and Apply gives the first capacity.
    _capacityUpgradeInfo.SetCurrentLevel(level >= 1 && level <= n ? level : 0);
    Apply(_capacityUpgradeInfo);
    SuccessEvent.Invoke();
    CheckMaxLevel();
}

void UpgradableObjectInfo::ShowPlate() {
    // Clearing the lock is what lets Upgrade get past its "locked" refusal.
    if (_upgradePlate) _upgradePlate->SetLockState(false);
    if (_upgadeSorter) _upgadeSorter->Sort(this);
}

void UpgradableObjectInfo::CheckMaxLevel() {
    if (!_upgadeSorter) return;
    // Called after the level has changed, because completeness is read from both tables. One
    // finished track is not enough to move the plate, but the menu's target is resolved again
    // either way.
    if (IsFullComplete()) _upgadeSorter->Sort(this);
    _upgadeSorter->ResolveUpgradeTarget();
}

void UpgradableObjectInfo::Trace(std::string_view track, std::int32_t level, std::int32_t price) {
    if (!_station) return;
    // The cue is raised whether or not tracing is enabled; only the log entry depends on that.
    // Without a station there is neither.
    _station->engine().Cues().Raise(engine::Cue::UpgradeBought, _station->transform().Position(), level);
    engine::TraceLog& trace = _station->engine().Trace();
    if (trace.Enabled())
        trace.Emit(engine::trace::Upgrade,
                   {{"object", _tracedName}, {"track", track}, {"level", level}, {"price", price}});
}

void UpgradableObjectInfo::TraceRefused(std::string_view reason) {
    if (!_station) return;
    _station->engine().Cues().Raise(engine::Cue::Refused, _station->transform().Position());
    engine::TraceLog& trace = _station->engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::Refused, {{"place", _tracedName}, {"reason", reason}});
}
