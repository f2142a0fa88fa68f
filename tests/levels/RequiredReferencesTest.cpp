// The references a shipped level cannot do without: the level, taken as it
// ships with one of them removed, is refused, in a line naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/SceneLoader.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kLevels = BARNLOOP_SOURCE_DIR "/levels";

// A missing file reads as empty input, on which json::parse throws, so a wrong path in kLacks
// fails its case at once.
json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// The object at `path` below `objects`, or null.
json* Find(json& objects, const std::string& path) {
    // Takes one step of the path per call: "Bubble/Order/Line" looks for "Bubble" here and passes
    // "Order/Line" on to its children. The result points into `objects`, so an edit through it
    // changes the document itself.
    const std::size_t slash = path.find('/');
    const std::string name = path.substr(0, slash);
    for (json& object : objects) {
        if (object.value("name", "") != name) continue;
        if (slash == std::string::npos) return &object;
        if (!object.contains("children")) return nullptr;
        // The first sibling of that name decides: a later one with the same name is not tried when
        // the rest of the path fails.
        return Find(object["children"], path.substr(slash + 1));
    }
    return nullptr;
}

struct Lack {
    const char* file;       // below levels/
    const char* object;     // path in that file; empty: a prefab's root
    const char* component;  // the component's type in the file
    const char* field;      // a record's field as "_stack._maxIdentifierTarget"
    const char* reported;   // the field as the refusal names it
};

// gtest finds this through the argument's type, so it has to stay in the namespace of Lack.
void PrintTo(const Lack& c, std::ostream* out) { *out << c.file << ": " << c.object << ": " << c.component << "." << c.field; }

const Lack kLacks[] = {
    {"Level1.json", "UI", "UIMenu", "_levelChanger", "UIMenu._levelChanger"},
    {"Level1.json", "UI", "UIMenu", "_upgrades", "UIMenu._upgrades"},
    {"Level1.json", "WayOut/Gate", "Transition", "_pointer", "Transition._pointer"},
    {"Level1.json", "Quests/BuyNextFarm", "ActivationZoneTutorialPart", "_questPanel",
     "ActivationZoneTutorialPart._questPanel"},
    {"Level1.json", "CornHand", "NPCMover", "_animator", "NPCMover._animator"},
    {"Level1.json", "CornHand", "AssistantGatherer", "_animator", "AssistantGatherer._animator"},
    {"Level1.json", "FarmCar", "BusAnimation", "_animator", "BusAnimation._animator"},
    {"Level1.json", "Player", "PlayerGatherer", "_stack._maxIdentifierTarget",
     "PlayerGatherer._stack._maxIdentifierTarget"},
    {"prefabs/Customer.json", "Box", "BoxAnimation", "_animator", "BoxAnimation._animator"},
    {"prefabs/Customer.json", "Bubble/Order/Line", "OrderPanel", "_cloud", "OrderPanel._cloud"},
};

class RequiredReferences : public ::testing::TestWithParam<Lack> {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-required-references"};
    testsupport::TemporaryDirectory copy{"barnloop-required-levels"};
    testsupport::GameWorld game;
};

TEST_P(RequiredReferences, ALevelLackingOneIsRefusedByName) {
    const Lack& lack = GetParam();
    fs::copy(kLevels, copy.Path(), fs::copy_options::recursive);
    const fs::path edited = copy.Path() / lack.file;
    json doc = Read(edited);
    // A level holds an array "objects", a prefab a single root "object" whose name is left out of
    // the path: "Box" in Customer.json is a child of the root.
    json* object = std::string(lack.object).empty() ? &doc["object"]
                   : doc.contains("objects")        ? Find(doc["objects"], lack.object)
                                                    : Find(doc["object"]["children"], lack.object);
    ASSERT_NE(object, nullptr) << lack.object;
    json* fields = nullptr;
    for (json& component : (*object)["components"])
        if (component["type"] == lack.component) fields = &component["fields"];
    ASSERT_NE(fields, nullptr) << lack.component;
    std::string field = lack.field;
    // Steps into nested records: for "_stack._maxIdentifierTarget" `fields` moves to "_stack", and
    // "_maxIdentifierTarget" is left as the key to erase.
    for (std::size_t dot; (dot = field.find('.')) != std::string::npos; field = field.substr(dot + 1))
        fields = &(*fields)[field.substr(0, dot)];
    // The level as it ships has it: otherwise the refusal below proves nothing.
    ASSERT_TRUE(fields->contains(field) && (*fields)[field].is_string()) << lack.reported;
    fields->erase(field);
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // LoadScene reads it.
    std::ofstream(edited) << doc.dump();

    engine::SceneErrors errors;
    // Level1 is loaded for a prefab's case too: the refusal has to come by way of the level.
    const std::string level = (copy.Path() / "Level1.json").string();
    EXPECT_EQ(engine::LoadScene(game.engine, game.registry, {level, "Level1", 1, {}, {}}, errors), nullptr);
    const std::string lines = errors.ToString();
    // The colons on both sides pin the whole name: ": UIMenu._upgrades: empty" is not met by a
    // longer type name ending in UIMenu.
    EXPECT_NE(lines.find(std::string(": ") + lack.reported + ": empty"), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Level1, RequiredReferences, ::testing::ValuesIn(kLacks), [](const auto& info) {
    std::string name = std::string(info.param.component) + info.param.field;
    // gtest refuses dots in a test name, so "_stack._maxIdentifierTarget" of PlayerGatherer gives
    // PlayerGathererstackmaxIdentifierTarget. The cast is needed because isalnum is undefined for
    // negative char values.
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

}  // namespace
