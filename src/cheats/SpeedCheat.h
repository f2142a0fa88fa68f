// A developer switch that replaces the speed tables of the player and of the
// hired hands with one of three presets. Each worker takes its table's value
// for its current level at once, and the player after all tables are written;
// prices and levels stay as they are and nothing is saved.
//
// The cashiers' stations are listed as worker stations: whatever station
// hires a hand has the worker table a preset writes. A shelf's station that
// hires a hand (the corn hand) is listed in _shelfsUpgraders. A station with
// no worker is left alone: a table written there would add levels nobody can
// buy to the level's progress.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

class BaseWorkerUpgrader;
class FabricUpgrader;
class Player;
class PlayerUpgrader;
class ShelfStorageUpgrader;

class SpeedCheat final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    // Presets 0, 1 and 2; any other value does nothing (false).
    bool SetPreset(std::int32_t preset);

private:

    void WritePlayerTable(const std::vector<float>& values);
    void WriteWorkerTables(const std::vector<float>& values);

    Player* _player = nullptr;
    PlayerUpgrader* _playerUpgrader = nullptr;
    std::vector<FabricUpgrader*> _fabricsUpgraders;
    std::vector<BaseWorkerUpgrader*> _cashierUpgraders;
    std::vector<ShelfStorageUpgrader*> _shelfsUpgraders;
};
