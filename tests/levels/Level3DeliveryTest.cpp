// The dairy farm as shipped, played by hand: the player harvests wheat and loads
// the delivery car that drives into the bay and is paid for it; or leaves the
// cash desk's money alone long enough for the thief to come for it. The frame
// check runs on every frame.
#include <gtest/gtest.h>

#include <string>

#include "levels/PlayedLevel.h"
#include "platform/ui/Button.h"

using namespace engine;

namespace {

class DairyFarm : public PlayedLevel {
protected:
    DairyFarm() : PlayedLevel("Level3", 3, "barnloop-dairy-farm") {}
    bool Has(const std::string& text) const { return trace.str().find(text) != std::string::npos; }
};

}  // namespace

TEST_F(DairyFarm, TheCarTakesAFullLoadAndPays) {
    // The first car asks for wheat (the milk is not made yet): pick a load and
    // wait for it at the bay.
    for (int i = 0; i < 60 && Count(trace::CarArrive) == 0; ++i) {
        for (int plant = 1; plant <= 8; ++plant) StandAt("WheatField/Wheat" + std::to_string(plant), 0.3f);
        StandAt("Bay", 1.f);
    }
    ASSERT_EQ(Count(trace::CarArrive), 1);
    EXPECT_TRUE(Has("\"order\":\"Wheat:")) << trace.str();
    // Loaded in full, the car's reward menu shows; its collect button pays.
    for (int i = 0; i < 20 && !Object("CarHUD/Reward").ActiveSelf(); ++i) {
        for (int plant = 1; plant <= 8; ++plant) StandAt("WheatField/Wheat" + std::to_string(plant), 0.3f);
        StandAt("Bay", 2.f);
    }
    ASSERT_TRUE(Object("CarHUD/Reward").ActiveSelf());
    Object("CarHUD/Reward/Buttons/Collect").GetComponent<Button>()->onClick.Invoke();
    Seconds(3.f);
    EXPECT_GT(Count(trace::CarLoad), 0);
    ASSERT_EQ(Count(trace::CarLeave), 1) << trace.str();
    EXPECT_TRUE(Has("\"event\":\"car_leave\",\"car\":\"Car\",\"paid\":true")) << trace.str();
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// Far from the cash desk, the thief comes for its money once the car that came
// in the meantime has gone.
TEST_F(DairyFarm, TheThiefComesForTheCashDeskWhileThePlayerIsFarAndNoCarIsOut) {
    StandAt("WheatField", 0.f);
    for (int i = 0; i < 200 && Count(trace::Raid) == 0; ++i) Seconds(1.f);
    ASSERT_EQ(Count(trace::CarLeave), 1) << "the raid waited for the car to go";
    EXPECT_LT(trace.str().find("\"event\":\"car_leave\""), trace.str().find("\"event\":\"raid\""));
    EXPECT_EQ(Count(trace::Raid), 1);
    EXPECT_TRUE(Has("\"event\":\"raid\",\"pile\":\"Shop/CashDesk/MoneyPile\"")) << trace.str();
    EXPECT_TRUE(reports.empty()) << reports.front();
}
