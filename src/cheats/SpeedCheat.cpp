/*
 * Swaps the values in the speed tables of the player and the workers for a chosen preset, then
 * hands the resulting speeds to the characters. SetPreset picks the numbers and passes them to the
 * two writers. The worker writer also applies each speed as it goes, while the player's is applied
 * at the end of SetPreset.
 */
#include "cheats/SpeedCheat.h"

#include "movement/Player.h"
#include "platform/scene/FieldVisitor.h"
#include "staff/BaseWorkerAI.h"
#include "upgrades/BaseWorkerUpgrader.h"
#include "upgrades/FabricUpgrader.h"
#include "upgrades/PlayerUpgrader.h"
#include "upgrades/ShelfStorageUpgrader.h"

namespace {

// The table's value in force at its current level; none before level 1 or past the table.
const float* SpeedCheatValueInForce(const UpgradeInfo<float>& table) {
    const std::int32_t level = table.CurrentLevel();
    if (level < 1 || level > table.MaxLevel()) return nullptr;
    // Levels count from 1, the values from 0: level 3 of {9, 11, 13, 15} reads index 2, which is
    // 13.
    return &table.ValueOnlevels()[static_cast<std::size_t>(level - 1)];
}

// A preset changes the values only; the prices stay.
void SpeedCheatWriteValues(UpgradeInfo<float>& table, const std::vector<float>& values) {
    table.SetTable(values, table.Costs());
}

}  // namespace

void SpeedCheat::Fields(engine::FieldVisitor& v) {
    v.Field("_player", _player);
    v.Field("_playerUpgrader", _playerUpgrader);
    v.Field("_fabricsUpgraders", _fabricsUpgraders, engine::Required{});
    v.Field("_cashierUpgraders", _cashierUpgraders, engine::Required{});
    v.Field("_shelfsUpgraders", _shelfsUpgraders, engine::Required{});
}

bool SpeedCheat::SetPreset(std::int32_t preset) {
    switch (preset) {
        case 0:
            WritePlayerTable({9, 11, 13, 15});
            WriteWorkerTables({4, 6, 8, 10});
            break;
        case 1:
            WritePlayerTable({9, 11, 13, 14});
            WriteWorkerTables({4, 6, 8, 10});
            break;
        case 2:
            WriteWorkerTables({4, 5, 6, 7});
            WritePlayerTable({9, 10, 11.5f, 13});
            break;
        default:
            return false;
    }
    // Needs both: the upgrader has the table, the player takes the speed. At level 2, preset 2
    // gives 10; at level 0 the player keeps its speed.
    if (_player && _playerUpgrader) {
        if (const float* speed = SpeedCheatValueInForce(_playerUpgrader->PlayerInfo().SpeedUpgradeInfo()))
            _player->UpgradeSpeed(*speed);
    }
    return true;
}

void SpeedCheat::WritePlayerTable(const std::vector<float>& values) {
    if (_playerUpgrader) SpeedCheatWriteValues(_playerUpgrader->PlayerInfo().SpeedUpgradeInfo(), values);
}

void SpeedCheat::WriteWorkerTables(const std::vector<float>& values) {
    auto write = [&](BaseWorkerUpgrader* station) {
        BaseWorkerAI* worker = station ? station->Worker() : nullptr;
        if (!worker) return;
        UpgradeInfo<float>& table = station->HelperWorkerInfo().SpeedUpgradeInfo();
        SpeedCheatWriteValues(table, values);
        // Looked up after the write, so the new values count: at level 3, preset 0 gives 8.
        if (const float* speed = SpeedCheatValueInForce(table)) worker->UpgradeSpeed(*speed);
    };
    // Fabric and shelf stations convert to the base pointer, so one lambda serves all three lists.
    for (FabricUpgrader* station : _fabricsUpgraders) write(station);
    for (BaseWorkerUpgrader* station : _cashierUpgraders) write(station);
    for (ShelfStorageUpgrader* station : _shelfsUpgraders) write(station);
}
