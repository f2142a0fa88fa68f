// The direction of includes between the layers of src/ (see docs/ARCHITECTURE.md):
//   platform/  includes nothing but platform/;
//   the game   (every other folder but client/ and app/) includes no client/ and no app/,
//              and a game folder includes only its own headers and those of the
//              game folders below it, in the order of floors the map writes down;
//   client/    includes platform/, client/ and, of the game, only the headers
//              listed in kClientReachesInto (the views it draws);
//   and only client/ and app/ see the window libraries (SDL, Dear ImGui, GL).
// Modules (a header with its source file) of the game and the client include
// each other in no circle. Checked here, for the whole tree, because these
// rules live in no compiler flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the client reads of the game: views only. The HUD's money counter, the
// "+N" pop-ups, the order panels, the options menu and its tab bar, the
// labels' rich text, the upgrade menu's plates and panels, the developer
// panel, the quest panel and bar, the ground pointer, the reward pop-ups, the
// level plates and the test advertisement's card; and the item table, whose
// rows give each kind's icon. No gatherer, storage or other game object: the HUD once
// read the wallet straight from the player's gatherer, and the fixture tree
// below keeps that include refused.
const std::set<std::string> kClientReachesInto = {
    "presentation/BalanceView.h",   "presentation/MoneyNotification.h",      "presentation/OrderPanel.h",
    "presentation/Options.h",       "presentation/Settings.h",       "presentation/RichText.h",               "presentation/tapMenu.h",
    "upgrades/UpgradePanel.h",      "upgrades/UpgradePlate.h",               "cheats/DebugPanel.h",
    "progression/QuestPanel.h",     "presentation/Progressbar.h",            "progression/GroundArrowTutorPointer.h",
    "progression/RewardMenu.h",     "progression/BonusRewardMenu.h",         "progression/SwitchCarRewardMenu.h",
    "presentation/LevelPlate.h",    "frame/ads/AdService.h",                 "presentation/WelcomeBackCard.h",
    "items/ConsumableType.h"};

// Includes still against the order, each waiting for the small interface
// that will let it go. The list only shrinks: an include that is no longer
// there must leave it, and any other include against the order fails.
const std::set<std::string> kNotYetInOrder = {
    "movement/Player.cpp: includes gatherers/PlayerGatherer.h (movement lies below gatherers)",
    "storages/BaseStorage.cpp: includes customers/ConsumersQueue.h (storages lies below customers)",
    "storages/BaseStorage.cpp: includes gatherers/BaseGatherer.h (storages lies below gatherers)",
    "storages/BaseStorage.cpp: includes production/BaseFabric.h (storages lies below production)",
    "storages/CarLoader.cpp: includes gatherers/BaseGatherer.h (storages lies below gatherers)",
    "storages/MoneyStorage.cpp: includes gatherers/PlayerGatherer.h (storages lies below gatherers)",
    "storages/MoneyStorage.cpp: includes production/BaseFabric.h (storages lies below production)",
    "storages/ResourceLoader.cpp: includes gatherers/BaseGatherer.h (storages lies below gatherers)",
    "storages/ResourceLoader.cpp: includes production/BaseFabric.h (storages lies below production)",
    "storages/ShelfStorage.h: includes customers/AvailableShelfs.h (storages lies below customers)",
    "storages/ShelfStorage.h: includes customers/ConsumersQueue.h (storages lies below customers)",
    "storages/ShelfStorage.h: includes gatherers/AssistantGatherer.h (storages lies below gatherers)",
    "storages/ShelfStorage.h: includes gatherers/BaseGatherer.h (storages lies below gatherers)",
    "storages/ShelfStorage.h: includes gatherers/ConsumerGatherer.h (storages lies below gatherers)",
    "storages/ShelfStorage.h: includes gatherers/PlayerGatherer.h (storages lies below gatherers)",
    "storages/Storage.cpp: includes gatherers/AssistantGatherer.h (storages lies below gatherers)",
    "storages/Storage.cpp: includes gatherers/BaseGatherer.h (storages lies below gatherers)",
    "storages/Storage.cpp: includes production/BaseFabric.h (storages lies below production)",
    "storages/Trashcan.cpp: includes gatherers/AssistantGatherer.h (storages lies below gatherers)",
    "storages/Trashcan.cpp: includes gatherers/PlayerGatherer.h (storages lies below gatherers)",
    "storages/Trashcan.cpp: includes staff/BaseWorkerAI.h (storages lies below staff)",
};

// Circles of modules still to break, as the circle test prints them; the same rule.
const std::set<std::string> kCirclesNotYetBroken = {
    "customers/CarriedBox <-> customers/Consumer <-> customers/ConsumersQueue <-> gatherers/AssistantGatherer <-> gatherers/BaseGatherer <-> gatherers/ConsumerGatherer <-> gatherers/HumanGatherer <-> gatherers/PlayerGatherer <-> movement/Player <-> production/BaseFabric <-> staff/BaseWorkerAI <-> storages/BaseStorage <-> storages/MoneyStorage <-> storages/Storage <-> storages/Trashcan",
};

const std::regex kQuoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
const std::regex kAngled(R"re(^\s*#\s*include\s*<([^>]+)>)re");

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

bool GameFile(const std::string& path) {
    const std::string top = TopFolder(path);
    return path.find('/') != std::string::npos && top != "platform" && top != "client" && top != "app";
}

bool WindowLibrary(const std::string& header) {
    return header.starts_with("SDL") || header.starts_with("imgui") || header.starts_with("GL/") ||
           header.starts_with("backends/imgui");
}

// The game's floors, lowest first, as the map lists them: the numbered lines
// "N. `folder`" under its heading "### The order of the game folders".
std::vector<std::string> FloorsOfTheMap(const fs::path& map) {
    std::ifstream in(map);
    const std::regex entry(R"re(^\d+\.\s+`([^`]+)`)re");
    std::vector<std::string> floors;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#")) inSection = line == "### The order of the game folders";
        std::smatch m;
        if (inSection && std::regex_search(line, m, entry)) floors.push_back(m[1]);
    }
    return floors;
}

// The floor of a game path: its longest entry that is the path or a folder of it
// (frame/guards/MoneyFlow.h lies on frame/guards, frame/level/Level.h on frame,
// an interface listed by itself on its own floor).
int FloorOf(const std::vector<std::string>& floors, const std::string& path) {
    int found = -1;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < floors.size(); ++i) {
        const std::string& f = floors[i];
        if ((path == f || path.starts_with(f + "/")) && f.size() > longest) {
            found = static_cast<int>(i);
            longest = f.size();
        }
    }
    return found;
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

// Every quoted include of the tree: (file relative to src, header), in path order.
std::vector<std::pair<std::string, std::string>> QuotedIncludes(const fs::path& src) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const fs::path& file : Sources(src)) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, kQuoted)) found.emplace_back(fs::relative(file, src).generic_string(), m[1]);
        }
    }
    return found;
}

std::string Why(const std::vector<std::string>& floors, const std::string& name, const std::string& header) {
    const std::string layer = TopFolder(name);
    const std::string target = TopFolder(header);
    if (layer == "platform" && target != "platform") return "the platform includes nothing of the game";
    if (layer != "client" && layer != "app" && (target == "client" || target == "app"))
        return "the game includes nothing of the client or the apps";
    if (layer == "client" && target != "platform" && target != "client" && !kClientReachesInto.contains(header))
        return "the client reads only the game's views";
    if (GameFile(name) && GameFile(header)) {
        const int from = FloorOf(floors, name);
        const int to = FloorOf(floors, header);
        if (from < 0) return "its folder has no floor in the map";
        if (to < 0) return "that folder has no floor in the map";
        if (to > from) return floors[from] + " lies below " + floors[to];
    }
    return {};
}

// "file: includes X (reason)" for each include that breaks a rule, in path order.
std::vector<std::string> Violations(const fs::path& src, const std::vector<std::string>& floors) {
    std::vector<std::string> found;
    for (const fs::path& file : Sources(src)) {
        const std::string name = fs::relative(file, src).generic_string();
        const std::string layer = TopFolder(name);
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            std::string why;
            if (std::regex_search(line, m, kQuoted)) {
                why = Why(floors, name, m[1]);
            } else if (std::regex_search(line, m, kAngled)) {
                if (layer != "client" && layer != "app" && WindowLibrary(m[1])) why = "only the client opens windows";
            }
            if (!why.empty()) found.push_back(name + ": includes " + m[1].str() + " (" + why + ")");
        }
    }
    return found;
}

// The circles among the modules (a path without its extension: a header with
// its source file) of the game and the client: each strongly connected group
// of two or more, its members sorted, the groups in order.
std::vector<std::vector<std::string>> ModuleCycles(const fs::path& src) {
    std::map<std::string, std::set<std::string>> uses;
    auto module = [](const std::string& path) { return path.substr(0, path.rfind('.')); };
    for (const auto& [file, header] : QuotedIncludes(src)) {
        const bool ours = GameFile(file) || TopFolder(file) == "client";
        const bool theirs = GameFile(header) || TopFolder(header) == "client";
        if (ours && theirs && module(file) != module(header)) uses[module(file)].insert(module(header));
    }
    // Tarjan's strongly connected components.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> cycles;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : uses[v]) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            cycles.push_back(group);
        }
    };
    std::vector<std::string> modules;
    for (const auto& [m, _] : uses) modules.push_back(m);
    for (const std::string& m : modules)
        if (!index.contains(m)) visit(m);
    std::sort(cycles.begin(), cycles.end());
    return cycles;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += "  " + l + "\n";
    return text;
}

const fs::path kLayerRoot = fs::path(BARNLOOP_SOURCE_DIR);

std::vector<std::string> TheFloors() { return FloorsOfTheMap(kLayerRoot / "docs/ARCHITECTURE.md"); }

}  // namespace

// The found lines that the list does not hold, and the list's lines that were not found.
void ExpectOnlyListed(const std::vector<std::string>& found, const std::set<std::string>& listed) {
    std::vector<std::string> unlisted, gone;
    for (const std::string& f : found)
        if (!listed.contains(f)) unlisted.push_back(f);
    for (const std::string& l : listed)
        if (std::find(found.begin(), found.end(), l) == found.end()) gone.push_back(l);
    EXPECT_TRUE(unlisted.empty()) << Lines(unlisted);
    EXPECT_TRUE(gone.empty()) << "no longer found, take them off the list:\n" << Lines(gone);
}

TEST(LayerRules, TheSourceTreeKeepsEveryRule) {
    ExpectOnlyListed(Violations(kLayerRoot / "src", TheFloors()), kNotYetInOrder);
}

// Every game folder has its floor, once, and no floor names a folder that is gone.
TEST(LayerRules, TheMapGivesEveryGameFolderOneFloor) {
    const std::vector<std::string> floors = TheFloors();
    ASSERT_FALSE(floors.empty()) << "docs/ARCHITECTURE.md lists no order of the game folders";
    std::set<std::string> seen;
    for (const std::string& f : floors) {
        EXPECT_TRUE(seen.insert(f).second) << f << " has two floors";
        EXPECT_TRUE(fs::exists(kLayerRoot / "src" / f)) << f << " is no folder or header of src/";
    }
    for (const auto& entry : fs::recursive_directory_iterator(kLayerRoot / "src")) {
        const std::string name = fs::relative(entry.path(), kLayerRoot / "src").generic_string();
        if (entry.is_regular_file() && GameFile(name)) {
            EXPECT_GE(FloorOf(floors, name), 0) << name << " lies in no floor of the map";
        }
    }
}

TEST(LayerRules, NoModulesOfTheGameOrTheClientIncludeEachOtherInACircle) {
    std::vector<std::string> found;
    for (const auto& group : ModuleCycles(kLayerRoot / "src")) {
        std::string line;
        for (const std::string& m : group) line += (line.empty() ? "" : " <-> ") + m;
        found.push_back(line);
    }
    ExpectOnlyListed(found, kCirclesNotYetBroken);
}

// A small tree breaking each rule once, beside includes that keep them.
TEST(LayerRules, EachBrokenRuleIsNamedWithItsFileAndInclude) {
    const fs::path tree = kLayerRoot / "tests/app/fixtures/layers/src";
    const std::vector<std::string> floors{"items", "storages", "gatherers"};
    const std::vector<std::string> expected{
        "client/Hud.cc: includes gatherers/PlayerGatherer.h (the client reads only the game's views)",
        "client/Hud.cc: includes storages/Shelf.h (the client reads only the game's views)",
        "items/Crate.cc: includes gatherers/PlayerGatherer.h (items lies below gatherers)",
        "items/Crate.cc: includes movement/Player.h (that folder has no floor in the map)",
        "platform/core/Leaky.h: includes storages/BaseStorage.h (the platform includes nothing of the game)",
        "storages/Shelf.cc: includes client/Hud.h (the game includes nothing of the client or the apps)",
        "storages/Shelf.cc: includes SDL2/SDL.h (only the client opens windows)",
    };
    EXPECT_EQ(Violations(tree, floors), expected);
    const std::vector<std::vector<std::string>> cycles{{"client/Hud", "storages/Shelf"}};
    EXPECT_EQ(ModuleCycles(tree), cycles);
}

// The list lets the client read a header only while some client file needs
// it, and only one that is there: an entry left behind would let a game
// object of that name in again unseen.
TEST(LayerRules, EveryViewTheClientMayReadIsThereAndRead) {
    const fs::path src = kLayerRoot / "src";
    std::set<std::string> read;
    for (const auto& [file, header] : QuotedIncludes(src))
        if (TopFolder(file) == "client") read.insert(header);
    for (const std::string& header : kClientReachesInto) {
        EXPECT_TRUE(fs::is_regular_file(src / header)) << header << " is no header of src/";
        EXPECT_TRUE(read.contains(header)) << header << " is read by no file of src/client";
    }
}
