// Level1's sound in a real window, heard through SDL's disk audio driver: the
// mix the device would play is written to a file, read back here. Banking a
// pile sounds at once, a silent setting is silent, the music plays alone, a
// pile of 20 bills never reaches full scale, the settings hold after a
// restart of the game, and the Settings tab is drawn and pressed on a desktop
// and a phone window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <nlohmann/json.hpp>

#include "client/Level1Window.h"
#include "client/SoundPlayer.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/audio/SoundSettings.h"
#include "platform/core/Application.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/Settings.h"
#include "storages/MoneyStorage.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;
using clienttest::kStep;

constexpr int kRate = 44100;

// The whole file of 16-bit stereo frames.
std::vector<std::int16_t> ReadAudio(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    return samples;
}

int Loudest(const std::vector<std::int16_t>& s, std::size_t from = 0) {
    int peak = 0;
    for (std::size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

template <int W, int H>
class SoundWindowOf : public clienttest::Level1WindowOf<W, H> {
protected:
    using Base = clienttest::Level1WindowOf<W, H>;
    fs::path file;
    std::unique_ptr<client::SoundPlayer> sound;

    void SetUp() override {
        Base::SetUp();
        file = this->data.Path() / "audio.raw";
        SoundSettings::SetSilentRun(false);
    }
    void TearDown() override {
        sound.reset();
        SoundSettings::SetSilentRun(false);
        Base::TearDown();
    }
    void OpenSound() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        std::string why;
        const auto table = client::SoundTable::Load(std::string(BARNLOOP_SOURCE_DIR) + "/levels/sounds.json", why);
        ASSERT_TRUE(table) << why;
        sound = client::SoundPlayer::Open(*table, client::SoundBank::Render(*table), why);
        ASSERT_NE(sound, nullptr) << why;
        this->engine->Cues().Clear();
    }
    // Frames for `seconds` of wall time (the disk driver writes at the pace of a
    // real device); `each` runs after every step, before the cues are played.
    void Play(double seconds, const std::function<void()>& each = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            ASSERT_TRUE(this->window->HandleEvents(*this->engine, false));
            this->engine->Step(kStep);
            if (each) each();
            this->window->Draw(*this->engine);
            sound->Frame(*this->engine, this->window->Renderer().ViewProjection(), static_cast<float>(W),
                         static_cast<float>(H));
            this->window->Present();
        }
    }
    std::vector<std::int16_t> Heard() {
        sound.reset();  // closing the device writes out what it holds
        return ReadAudio(file);
    }
    // Opened, drawn inside the window, and every control pressed by a click where it was drawn.
    void UseTheSettingsTab(const char* screenshot);
    // `bills` bills of 10 laid on the cash desk's pile, the farmer then put onto it.
    void PileAndStepOn(int bills) {
        Player* player = this->Object("Player").template GetComponent<Player>();
        auto* pile = this->Object("Shop/CashDesk/MoneyPile").template GetComponent<MoneyStorage>();
        ASSERT_TRUE(player && player->Gatherer() && pile);
        for (int i = 0; i < bills; ++i) {
            BaseCarriedObject* bill = player->Gatherer()->GiveMoney(10);
            ASSERT_NE(bill, nullptr);
            pile->PushObject(bill, 1.f, 0.05f);
        }
        this->engine->Step(kStep);
        this->engine->Cues().Clear();  // the money handed out is no sound of the game
        ASSERT_TRUE(this->Object("Player").template GetComponent<NavMeshAgent>()->Warp(pile->transform().Position()));
    }
};

// Named for the window suite, which runs under the virtual display.
using Level1WindowSound = SoundWindowOf<640, 360>;

}  // namespace

// The first coin of a pile sounds within 100 ms of the frame that banks it,
// and nothing sounds before.
TEST_F(Level1WindowSound, BankingAPileSoundsAtOnce) {
    SoundSettings::SetMusicOn(false);
    SoundSettings::SetSoundOn(true);
    SoundSettings::SetSoundVolume(100);
    OpenSound();
    Play(0.3);
    PileAndStepOn(5);
    std::uintmax_t writtenAtBank = 0;
    Play(0.8, [&] {
        for (const SoundCue& cue : engine->Cues().Pending())
            if (cue.cue == Cue::BillBanked && writtenAtBank == 0) writtenAtBank = fs::file_size(file);
    });
    ASSERT_GT(writtenAtBank, 0u) << "the farmer banked the pile";
    const std::vector<std::int16_t> heard = Heard();
    const std::size_t bankAt = writtenAtBank / sizeof(std::int16_t);
    ASSERT_LT(bankAt, heard.size());
    EXPECT_EQ(Loudest(std::vector<std::int16_t>(heard.begin(), heard.begin() + static_cast<long>(bankAt))), 0)
        << "silence until the bank";
    std::size_t first = bankAt;
    while (first < heard.size() && heard[first] == 0) ++first;
    ASSERT_LT(first, heard.size()) << "the bank was heard";
    const double latency = static_cast<double>(first - bankAt) / 2.0 / kRate;
    std::printf("first coin heard %.1f ms after the frame that banked it; loudest sample %d\n", latency * 1000.0,
                Loudest(heard));
    EXPECT_LT(latency, 0.1);
}

// Sound volume 0 with the music off, or a run started silent, make not one
// sample; the music plays with the effects off, and no effect starts.
TEST_F(Level1WindowSound, SilenceIsSilentAndTheMusicPlaysAlone) {
    struct Case {
        const char* name;
        SoundLevels levels;
        bool silentRun;
        bool heard;
    };
    const Case cases[] = {
        {"sound volume 0, music off", {true, 0, false, 60}, false, false},
        {"started silent", {true, 80, true, 60}, true, false},
        {"music with the effects off", {false, 80, true, 100}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSettings::SetSoundOn(c.levels.soundOn);
        SoundSettings::SetSoundVolume(c.levels.soundVolume);
        SoundSettings::SetMusicOn(c.levels.musicOn);
        SoundSettings::SetMusicVolume(c.levels.musicVolume);
        SoundSettings::SetSilentRun(c.silentRun);
        OpenSound();
        PileAndStepOn(5);
        Play(0.8);
        EXPECT_EQ(sound->Started(), 0u) << "no effect plays";
        EXPECT_EQ(sound->MusicPlaying(), c.heard);
        const std::vector<std::int16_t> heard = Heard();
        ASSERT_GT(heard.size(), static_cast<std::size_t>(kRate / 2)) << "the device ran";
        if (c.heard) EXPECT_GT(Loudest(heard), 1000) << "the music at full volume";
        else EXPECT_EQ(Loudest(heard), 0);
        fs::remove(file);
    }
}

// Twenty bills banked in one frame, over the music, at full volume: the coins
// ring as a run and the mix never reaches full scale.
TEST_F(Level1WindowSound, APileOfTwentyBillsNeverClips) {
    SoundSettings::SetSoundOn(true);
    SoundSettings::SetSoundVolume(100);
    SoundSettings::SetMusicOn(true);
    SoundSettings::SetMusicVolume(100);
    OpenSound();
    Play(0.3);
    PileAndStepOn(20);
    Play(1.2);
    const std::uint64_t started = sound->Started();
    const std::vector<std::int16_t> heard = Heard();
    const int loudest = Loudest(heard);
    std::printf("20 bills: %llu sounds started, loudest sample %d of 32767\n", static_cast<unsigned long long>(started),
                loudest);
    EXPECT_GE(started, 10u) << "the coins of the pile rang";
    EXPECT_LT(loudest, 32767);
    EXPECT_GT(loudest, 4000) << "coins over the music, not silence";
}

// A cue on the left of the screen sounds louder on the left, one on the right on the right.
TEST_F(Level1WindowSound, ACueSoundsFromWhereItIsOnTheScreen) {
    SoundSettings::SetMusicOn(false);
    SoundSettings::SetSoundOn(true);
    SoundSettings::SetSoundVolume(100);
    OpenSound();
    Play(0.1);
    const Vector3 player = Object("Player").transform().Position();
    Vector2 a, b;
    const Vector3 west = player + Vector3{-14.f, 0.f, 0.f}, east = player + Vector3{14.f, 0.f, 0.f};
    ASSERT_TRUE(client::Project(window->Renderer().ViewProjection(), west, kWidth, kHeight, a));
    ASSERT_TRUE(client::Project(window->Renderer().ViewProjection(), east, kWidth, kHeight, b));
    const Vector3 left = a.x < b.x ? west : east, right = a.x < b.x ? east : west;
    bool raised = false;
    Play(0.05, [&] { if (!std::exchange(raised, true)) engine->Cues().Raise(Cue::QuestDone, left); });
    Play(1.0);
    const std::size_t mark = fs::file_size(file) / sizeof(std::int16_t);
    raised = false;
    Play(0.05, [&] { if (!std::exchange(raised, true)) engine->Cues().Raise(Cue::QuestDone, right); });
    Play(1.0);
    const std::vector<std::int16_t> heard = Heard();
    ASSERT_GT(mark, 0u);
    ASSERT_LT(mark, heard.size());
    const auto sides = [&](std::size_t from, std::size_t to, double& l, double& r) {
        l = r = 0.0;
        for (std::size_t i = from & ~std::size_t{1}; i + 1 < to && i + 1 < heard.size(); i += 2) {
            l += std::abs(heard[i]);
            r += std::abs(heard[i + 1]);
        }
    };
    double l1, r1, l2, r2;
    sides(0, mark, l1, r1);
    sides(mark, heard.size(), l2, r2);
    std::printf("left of the screen: %.3g left, %.3g right; right of it: %.3g left, %.3g right\n", l1, r1, l2, r2);
    EXPECT_GT(l1, 1.3 * r1) << "on the left";
    EXPECT_GT(r2, 1.3 * l2) << "on the right";
}

namespace {

// The Settings tab of a window of that size.
template <int W, int H>
void SoundWindowOf<W, H>::UseTheSettingsTab(const char* screenshot) {
    SoundWindowOf& t = *this;
    Engine& engine = *t.engine;
    const auto draw = [&](int frames) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < frames; ++i) {
            engine.Step(kStep);
            pixels = t.DrawAndRead();
        }
        return pixels;
    };
    const auto button = [&](const char* path) { return t.Object(path).template GetComponent<Button>(); };
    draw(2);
    t.Click(*button("OptionsButton"));
    draw(20);  // the tab buttons slide in
    t.Click(*button("OptionsPanel/Tabs/Settings"));
    draw(15);
    ASSERT_TRUE(t.Object("OptionsPanel/SettingsTab").ActiveInHierarchy());
    auto* settings = t.Object("Settings").template GetComponent<Settings>();
    ASSERT_NE(settings, nullptr);

    const char* controls[] = {"Sound", "SoundLess", "SoundMore", "Music", "MusicLess", "MusicMore", "Pause"};
    std::vector<std::pair<Vector2, Vector2>> rects;
    for (const char* name : controls) {
        const Button& b = *button((std::string("OptionsPanel/SettingsTab/") + name).c_str());
        const Vector2 low = b.ScreenPosition(), high = low + b.ScreenSize();
        EXPECT_GT(b.ScreenSize().x, 20.f) << name;
        EXPECT_GT(b.ScreenSize().y, 20.f) << name;
        EXPECT_GE(low.x, 0.f) << name;
        EXPECT_GE(low.y, 0.f) << name;
        EXPECT_LE(high.x, static_cast<float>(W)) << name;
        EXPECT_LE(high.y, static_cast<float>(H)) << name;
        for (const auto& [l, h] : rects)
            EXPECT_TRUE(high.x <= l.x || low.x >= h.x || high.y <= l.y || low.y >= h.y) << name << " overlaps another control";
        rects.emplace_back(low, high);
    }
    const std::vector<std::uint8_t> pixels = draw(1);
    t.Save(pixels, screenshot);

    const SoundLevels before = SoundSettings::Current();
    t.Click(*button("OptionsPanel/SettingsTab/Sound"));
    draw(1);
    EXPECT_EQ(SoundSettings::Current().soundOn, !before.soundOn);
    EXPECT_EQ(t.Object("OptionsPanel/SettingsTab/Sound").template GetComponent<Text>()->text(),
              before.soundOn ? "Sound: off" : "Sound: on");
    t.Click(*button("OptionsPanel/SettingsTab/MusicMore"));
    draw(1);
    EXPECT_EQ(SoundSettings::Current().musicVolume, before.musicVolume + 10);
    t.Click(*button("OptionsPanel/SettingsTab/MusicLess"));
    t.Click(*button("OptionsPanel/SettingsTab/MusicLess"));
    draw(1);
    EXPECT_EQ(SoundSettings::Current().musicVolume, before.musicVolume - 10);
    EXPECT_FLOAT_EQ(settings->MusicSlider()->FillAmount(), static_cast<float>(before.musicVolume - 10) / 100.f);

    // A click 30% of the way along the sound's slider, between its "-" and "+".
    const Button& less = *button("OptionsPanel/SettingsTab/SoundLess");
    const Button& more = *button("OptionsPanel/SettingsTab/SoundMore");
    const float barLeft = less.ScreenPosition().x + less.ScreenSize().x + 8.f, barRight = more.ScreenPosition().x - 8.f;
    t.ClickAt({barLeft + 0.3f * (barRight - barLeft), less.ScreenPosition().y + 0.5f * less.ScreenSize().y});
    draw(1);
    EXPECT_EQ(SoundSettings::Current().soundVolume, 30);
    EXPECT_NEAR(engine.TimeScale(), 1.f, 1e-6f) << "a click on the menu is no pause";

    t.Click(*button("OptionsPanel/SettingsTab/Pause"));
    draw(1);
    EXPECT_EQ(engine.TimeScale(), 0.f);
    EXPECT_TRUE(settings->PausedByPlayer());
    EXPECT_EQ(t.Object("OptionsPanel/SettingsTab/Pause").template GetComponent<Text>()->text(), "Go on");
    t.Click(*button("OptionsPanel/SettingsTab/Pause"));
    draw(1);
    EXPECT_EQ(engine.TimeScale(), 1.f);
}

using Level1WindowSettingsDesktop = SoundWindowOf<1280, 720>;
using Level1WindowSettingsPhone = SoundWindowOf<360, 640>;

}  // namespace

TEST_F(Level1WindowSettingsDesktop, TheSettingsTabIsDrawnAndUsable) { UseTheSettingsTab("settings-1280x720"); }
TEST_F(Level1WindowSettingsPhone, TheSettingsTabIsDrawnAndUsable) { UseTheSettingsTab("settings-360x640"); }

// The settings chosen in one run of the game are those of the next: a first
// run turns the effects off and the music down to 30 through the tab, and the
// second, pressing nothing, plays the music at half the loudness a fresh
// start (60) plays it. The presses lie half a second and more apart: a press
// reaches only a control the window drew in an earlier frame, and under the
// sanitizers on a loaded machine a frame of the window was seen to take long
// enough for two close presses to fall into one.
TEST_F(Level1WindowSound, TheSettingsHoldAfterARestart) {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path() / "barnloop";
    const fs::path script = data.Path() / "settings.json";
    std::ofstream(script) << R"({"events": [
        {"t": 1.0, "button": "OptionsButton"},
        {"t": 2.0, "button": "OptionsPanel/Tabs/Settings"},
        {"t": 3.0, "button": "OptionsPanel/SettingsTab/Sound"},
        {"t": 3.5, "button": "OptionsPanel/SettingsTab/MusicLess"},
        {"t": 4.0, "button": "OptionsPanel/SettingsTab/MusicLess"},
        {"t": 4.5, "button": "OptionsPanel/SettingsTab/MusicLess"}]})";
    const auto run = [&](const fs::path& dir, const std::string& args, const char* audio) {
        fs::create_directories(dir);
        const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + (data.Path() / audio).string() + " " +
                                    bin.string() + " --data-dir " + dir.string() + " " + args + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadAudio(data.Path() / audio);
    };
    const fs::path kept = data.Path() / "kept", fresh = data.Path() / "fresh";
    run(kept, "--seconds 5.5 --input " + script.string(), "first.raw");
    const nlohmann::json prefs = nlohmann::json::parse(std::ifstream(kept / "preferences.json"), nullptr, false);
    ASSERT_FALSE(prefs.is_discarded());
    std::printf("preferences after the first run: %s\n", prefs.dump().c_str());
    const int heldLoudest = Loudest(run(kept, "--seconds 1.5", "second.raw"));
    const int freshLoudest = Loudest(run(fresh, "--seconds 1.5", "fresh.raw"));
    std::printf("the music's loudest sample: %d after the restart, %d on a fresh start\n", heldLoudest, freshLoudest);
    ASSERT_GT(heldLoudest, 0) << "the music plays on at 30";
    EXPECT_NEAR(static_cast<double>(freshLoudest) / heldLoudest, 2.0, 0.25);
    // The tab of the second run shows what the first chose.
    const std::string dump = prefs.dump();
    EXPECT_NE(dump.find("\"SoundOn\":0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"MusicVolume\":30"), std::string::npos) << dump;
}

// The window losing its focus pauses the game and its sound, the music too;
// its coming back goes on, unless the player's own Pause holds the game.
TEST_F(Level1WindowSound, LosingTheFocusPausesTheGameAndItsSound) {
    SoundSettings::SetMusicOn(true);
    SoundSettings::SetMusicVolume(60);
    OpenSound();
    Play(0.3);
    ASSERT_TRUE(sound->MusicPlaying());
    Application::SetPaused(true);
    Play(0.2);
    EXPECT_EQ(engine->TimeScale(), 0.f);
    EXPECT_TRUE(sound->Paused());
    EXPECT_FALSE(sound->MusicPlaying());
    const std::size_t from = fs::file_size(file) / sizeof(std::int16_t);
    Play(0.5);
    const std::size_t to = fs::file_size(file) / sizeof(std::int16_t);
    Application::SetPaused(false);
    Play(0.2);
    EXPECT_EQ(engine->TimeScale(), 1.f);
    EXPECT_TRUE(sound->MusicPlaying());

    auto* settings = Object("Settings").GetComponent<Settings>();
    ASSERT_NE(settings, nullptr);
    settings->TogglePause();
    Application::SetPaused(true);
    Application::SetPaused(false);
    Play(0.1);
    EXPECT_EQ(engine->TimeScale(), 0.f) << "the player's pause holds when the focus comes back";
    EXPECT_TRUE(sound->Paused());
    settings->TogglePause();
    Play(0.1);
    EXPECT_EQ(engine->TimeScale(), 1.f);

    const std::vector<std::int16_t> heard = Heard();
    ASSERT_GT(to, from);
    ASSERT_LE(to, heard.size());
    EXPECT_GT(Loudest(std::vector<std::int16_t>(heard.begin(), heard.begin() + static_cast<long>(from) - 8192)), 0)
        << "the music played before the pause";
    EXPECT_EQ(Loudest(std::vector<std::int16_t>(heard.begin() + static_cast<long>(from), heard.begin() + static_cast<long>(to))), 0)
        << "silence while the window is away";
}
