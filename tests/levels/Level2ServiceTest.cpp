// The restaurant as shipped, played by hand: the player builds the roaster,
// roasts beans, carries the coffee to the tables the dispatcher fills and
// serves the cash desk, with the frame check on every frame. Customers sit,
// eat and pay; the trace tells it.
#include <gtest/gtest.h>

#include <string>

#include "gatherers/PlayerGatherer.h"
#include "items/CarriedGoods.h"
#include "levels/PlayedLevel.h"
#include "storages/BaseStorage.h"

using namespace engine;

namespace {

class Restaurant : public PlayedLevel {
protected:
    Restaurant() : PlayedLevel("Level2", 2, "barnloop-restaurant") {}
    PlayerGatherer& Hands() { return *Object("Player").GetComponent<PlayerGatherer>(); }
};

}  // namespace

TEST_F(Restaurant, GuestsAreSeatedServedAndPayAtTheDesk) {
    Hands().Pay(-500);  // an income to build with
    StandAt("BuyRoaster", 3.f);
    ASSERT_TRUE(Object("Roaster").ActiveSelf()) << "the roaster is built";
    for (int round = 0; round < 6 && Count(trace::Pay) == 0; ++round) {
        for (int plant = 1; plant <= 8; ++plant) StandAt("BeanField/Bean" + std::to_string(plant), 0.3f);
        StandAt("Roaster/CoffeeBeans", 3.f);
        Seconds(4.f);
        StandAt("Roaster/Coffee", 2.f);
        for (const char* table : {"Table1", "Table2"}) StandAt(table, 2.f);
        StandAt("Desk", 4.f);
    }
    EXPECT_GT(Count(trace::Seat), 0);
    EXPECT_GT(Count(trace::Serve), 0);
    EXPECT_GT(Count(trace::TableDone), 0);
    EXPECT_GT(Count(trace::Pay), 0);
    EXPECT_TRUE(reports.empty()) << reports.front();
}
