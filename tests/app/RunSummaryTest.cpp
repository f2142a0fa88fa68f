// The runner's closing lines, from trace lines made up for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/barnloop/GoodsWords.h"
#include "app/barnloop/RunSummary.h"
#include "items/ConsumableType.h"

namespace {

using Json = nlohmann::ordered_json;

// One trace line of `event` with its keys.
void Emit(RunSummary& summary, const engine::TraceEvent& event, Json keys) {
    Json line = {{"frame", 1}, {"t", 0.0}, {"event", event.name}};
    for (auto& [key, value] : keys.items()) line[key] = value;
    summary.Stream() << line.dump() << '\n';
}

void Gather(RunSummary& s, const char* kind, const char* source, bool taken) {
    Emit(s, engine::trace::Gather,
         {{"gatherer", "Player"}, {"kind", kind}, {"from", "Field/Plant"}, {"source", source}, {"taken", taken}});
}

TEST(RunSummary, HarvestedProducedAndSoldGoods) {
    RunSummary s(nullptr);
    Gather(s, "Wheat", "crop", true);
    Gather(s, "Wheat", "crop", true);
    Gather(s, "Wheat", "crop", false);   // the stack was full: nothing harvested
    Gather(s, "Egg", "crop", true);
    Gather(s, "Flour", "storage", true);  // taken from a fabric, not harvested
    Gather(s, "Bread", "ground", true);
    for (const char* kind : {"Flour", "Bread", "Flour"})
        Emit(s, engine::trace::Produce, {{"fabric", "Mill"}, {"kind", kind}});

    // Ann pays for what she ordered; Bob leaves unserved; Cid's first visit
    // ends unseen and his next one, spawned anew, orders and pays again.
    Emit(s, engine::trace::Order, {{"customer", "Ann"}, {"kind", "Egg"}, {"count", 3}});
    Emit(s, engine::trace::Order, {{"customer", "Ann"}, {"kind", "Bread"}, {"count", 1}});
    Emit(s, engine::trace::Order, {{"customer", "Bob"}, {"kind", "Jam"}, {"count", 2}});
    Emit(s, engine::trace::Order, {{"customer", "Cid"}, {"kind", "Jam"}, {"count", 5}});
    Emit(s, engine::trace::Leave, {{"customer", "Bob"}});
    Emit(s, engine::trace::Customer, {{"customer", "Cid"}});
    Emit(s, engine::trace::Order, {{"customer", "Cid"}, {"kind", "Bread"}, {"count", 2}});
    Emit(s, engine::trace::Pay, {{"customer", "Ann"}, {"storage", "Desk/Pile"}, {"amount", 25}});
    Emit(s, engine::trace::Pay, {{"customer", "Cid"}, {"storage", "Desk/Pile"}, {"amount", 10}});

    Emit(s, engine::trace::Money, {{"gatherer", "Player"}, {"reason", "bank"}, {"amount", 10}, {"balance", 10}});
    Emit(s, engine::trace::Money, {{"gatherer", "Player"}, {"reason", "bank"}, {"amount", 10}, {"balance", 20}});
    Emit(s, engine::trace::Money, {{"gatherer", "Player"}, {"reason", "pay"}, {"amount", -15}, {"balance", 5}});

    EXPECT_EQ(s.Harvested(), (std::map<std::string, std::int64_t>{{"Egg", 1}, {"Wheat", 2}}));
    EXPECT_EQ(s.Produced(), (std::map<std::string, std::int64_t>{{"Bread", 1}, {"Flour", 2}}));
    EXPECT_EQ(s.Sold(), (std::map<std::string, std::int64_t>{{"Bread", 3}, {"Egg", 3}}));
    EXPECT_EQ(s.Takings(), 35);
    EXPECT_EQ(s.PlayerLines(5), (std::vector<std::string>{
                                    "harvested: 2 wheat, 1 egg",
                                    "produced:  2 flour, 1 bread",
                                    "sold:      3 bread, 3 eggs for 35 money",
                                    "money:     5 in the wallet (20 collected, 15 spent)",
                                }));
}

TEST(RunSummary, ARunOfNothingSaysSo) {
    RunSummary s(nullptr);
    Emit(s, engine::trace::SceneLoaded, {{"scene", "Boot"}, {"index", 0}});
    EXPECT_EQ(s.PlayerLines(0), (std::vector<std::string>{
                                    "harvested: nothing",
                                    "produced:  nothing",
                                    "sold:      nothing",
                                    "money:     0 in the wallet (0 collected, 0 spent)",
                                }));
    EXPECT_EQ(s.Scenes(), "Boot");
}

// Every goods kind of the catalogue has its words, so a new kind cannot reach
// the summary as a bare identifier; money and the markers are no goods.
TEST(GoodsWords, EveryGoodsKindHasWordsForOneAndMany) {
    for (const engine::EnumEntry& entry : EnumEntries(ConsumableType{})) {
        const auto kind = static_cast<ConsumableType>(entry.value);
        const bool goods = kind != ConsumableType::Null && kind != ConsumableType::Money && kind != ConsumableType::All;
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(GoodsWords(entry.name, 1).empty(), !goods);
        EXPECT_EQ(GoodsWords(entry.name, 2).empty(), !goods);
    }
    EXPECT_EQ(GoodsWords("Strawberry", 1), "strawberry");
    EXPECT_EQ(GoodsWords("Strawberry", 4), "strawberries");
    EXPECT_EQ(GoodsWords("Yougurt", 4), "yogurt");
    EXPECT_EQ(GoodsWords("Gold", 1), "");
}

}  // namespace
