// The direction of includes between the layers of src/ (see docs/ARCHITECTURE.md):
//   platform/  includes nothing but platform/;
//   the game   (every other folder but client/ and app/) includes no client/ and no app/;
//   client/    includes platform/, client/ and, of the game, only the headers
//              listed in kClientReachesInto (the views it draws);
//   and only client/ and app/ see the window libraries (SDL, Dear ImGui, GL).
// Checked here, for the whole tree, because these rules live in no compiler flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the client reads of the game: views only. The HUD's money counter, the
// "+N" pop-ups, the order panels, the options menu and its tab bar, the
// labels' rich text, the upgrade menu's plates and panels, the developer
// panel, the quest panel and bar, the ground pointer, the reward pop-ups and
// the level plates. No gatherer, storage or other game object: the HUD once
// read the wallet straight from the player's gatherer, and the fixture tree
// below keeps that include refused.
const std::set<std::string> kClientReachesInto = {
    "presentation/BalanceView.h",   "presentation/MoneyNotification.h",      "presentation/OrderPanel.h",
    "presentation/Options.h",       "presentation/RichText.h",               "presentation/tapMenu.h",
    "upgrades/UpgradePanel.h",      "upgrades/UpgradePlate.h",               "cheats/DebugPanel.h",
    "progression/QuestPanel.h",     "presentation/Progressbar.h",            "progression/GroundArrowTutorPointer.h",
    "progression/RewardMenu.h",     "progression/BonusRewardMenu.h",         "progression/SwitchCarRewardMenu.h",
    "presentation/LevelPlate.h"};

const std::regex kQuoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
const std::regex kAngled(R"re(^\s*#\s*include\s*<([^>]+)>)re");

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

bool WindowLibrary(const std::string& header) {
    return header.starts_with("SDL") || header.starts_with("imgui") || header.starts_with("GL/") ||
           header.starts_with("backends/imgui");
}

std::vector<fs::path> Sources(const fs::path& src) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".cc"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// "file: includes X (reason)" for each include that breaks a rule, in path order.
std::vector<std::string> Violations(const fs::path& src) {
    std::vector<std::string> found;
    const std::vector<fs::path> files = Sources(src);
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, src).generic_string();
        const std::string layer = TopFolder(name);
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            std::string why;
            if (std::regex_search(line, m, kQuoted)) {
                const std::string header = m[1];
                const std::string target = TopFolder(header);
                if (layer == "platform" && target != "platform") why = "the platform includes nothing of the game";
                else if (layer != "client" && layer != "app" && (target == "client" || target == "app"))
                    why = "the game includes nothing of the client or the apps";
                else if (layer == "client" && target != "platform" && target != "client" &&
                         !kClientReachesInto.contains(header))
                    why = "the client reads only the game's views";
            } else if (std::regex_search(line, m, kAngled)) {
                if (layer != "client" && layer != "app" && WindowLibrary(m[1])) why = "only the client opens windows";
            }
            if (!why.empty()) found.push_back(name + ": includes " + m[1].str() + " (" + why + ")");
        }
    }
    return found;
}

}  // namespace

TEST(LayerRules, TheSourceTreeKeepsEveryRule) {
    const std::vector<std::string> found = Violations(fs::path(BARNLOOP_SOURCE_DIR) / "src");
    std::string list;
    for (const std::string& v : found) list += "  " + v + "\n";
    EXPECT_TRUE(found.empty()) << list;
}

// A small tree breaking each rule once, beside includes that keep them.
TEST(LayerRules, EachBrokenRuleIsNamedWithItsFileAndInclude) {
    const std::vector<std::string> found =
        Violations(fs::path(BARNLOOP_SOURCE_DIR) / "tests/app/fixtures/layers/src");
    const std::vector<std::string> expected{
        "client/Hud.cc: includes gatherers/PlayerGatherer.h (the client reads only the game's views)",
        "client/Hud.cc: includes storages/Shelf.h (the client reads only the game's views)",
        "platform/core/Leaky.h: includes storages/BaseStorage.h (the platform includes nothing of the game)",
        "storages/Shelf.cc: includes client/Hud.h (the game includes nothing of the client or the apps)",
        "storages/Shelf.cc: includes SDL2/SDL.h (only the client opens windows)",
    };
    EXPECT_EQ(found, expected);
}

// The list lets the client read a header only while some client file needs
// it, and only one that is there: an entry left behind would let a game
// object of that name in again unseen.
TEST(LayerRules, EveryViewTheClientMayReadIsThereAndRead) {
    const fs::path src = fs::path(BARNLOOP_SOURCE_DIR) / "src";
    std::set<std::string> read;
    for (const fs::path& file : Sources(src / "client")) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, kQuoted)) read.insert(m[1]);
        }
    }
    for (const std::string& header : kClientReachesInto) {
        EXPECT_TRUE(fs::is_regular_file(src / header)) << header << " is no header of src/";
        EXPECT_TRUE(read.contains(header)) << header << " is read by no file of src/client";
    }
}
