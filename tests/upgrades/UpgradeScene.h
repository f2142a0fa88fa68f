// A scene of the upgrade tests' fixtures/ loaded as Level2 (its hired hand a
// RecordingWorker), with the player's wallet; Restart unloads it and loads it
// again from its records, as a restart of the game does.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "frame/GameComponents.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/core/GameObject.h"
#include "purchases/PurchaseFixture.h"
#include "upgrades/RecordingWorker.h"

class UpgradeScene : public PurchaseScene {
protected:
    explicit UpgradeScene(std::string fixture) : fixture_(std::move(fixture)) {}

    PlayerGatherer* wallet = nullptr;

    void SetUp() override {
        RecordingWorker::Register(registry);
        RegisterGameComponents(registry);
        LoadLevel();
    }
    void Restart() {
        engine.UnloadScene(*scene);
        Frames(1);
        SaveSystem::Saver::Flush();
        LoadLevel();
    }
    void SetMoney(int money) { wallet->Pay(wallet->Money() - money); }
    bool Shown(const std::string& path) { return scene->Find(path)->ActiveSelf(); }
    static bool RecordExists(const std::string& name) {
        SaveSystem::Saver::Flush();
        return std::filesystem::exists(SaveSystem::Saver::FullPath(name));
    }

    // Loads the scene from the records there are, and steps its first frame.
    void LoadLevel() {
        folder = "upgrades";
        Load(fixture_, "Level2", 2);
        wallet = &Get<PlayerGatherer>("Player");
        Loaded();
        Frames(1);
    }

private:
    // What a test looks up in the scene once it is loaded, before its first frame.
    virtual void Loaded() {}

    std::string fixture_;
};
