#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "customers/CarOrderLoader.h"
#include "frame/GameComponents.h"
#include "frame/save/PreferenceKeys.h"
#include "items/Order.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "staff/DeliveryFixture.h"
#include "storages/CarLoader.h"
#include "support/TraceText.h"

using testsupport::EventText;

TEST(CarReward, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        int total;
        float modifier;
        int reward;
    } cases[] = {{101, 1.5f, 152}, {67, 1.5f, 100}, {15, 1.5f, 22}, {15, 1.f, 15}, {7, 0.5f, 4}, {0, 2.f, 0}};
    for (const auto& c : cases) EXPECT_EQ(CarConsumer::Reward(c.total, c.modifier), c.reward) << c.total << " x " << c.modifier;
}

TEST(CarCountdown, ReadsMinutesAndSecondsTruncated) {
    const struct {
        float remaining;
        const char* text;
    } cases[] = {{75.4f, "01:15"}, {59.99f, "00:59"}, {600.f, "10:00"}, {0.f, "00:00"}, {-0.01f, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(CarConsumer::CountdownText(c.remaining), c.text) << c.remaining;
}

namespace {

class Cars : public Delivery {
protected:
    // The route's first point is in the bay: the car enters its volume on the
    // way there, and stops there.
    void DriveToTheBay() {
        ASSERT_TRUE(Until([&] { return Active("Car"); }, 40.f));
        Place("Car", Where("BayPoint"));
        Arrive("Car");
        EXPECT_TRUE(Active("Car")) << "it holds at the bay";
        ASSERT_TRUE(Until([&] { return Car().IsCounting(); }, 5.f)) << "the camera shows the car, then the countdown runs";
    }
    void DriveOff() {
        Arrive("Car");
        Frames(1);
    }
    void Press(const std::string& button) { Get<engine::Button>(button).onClick.Invoke(); }
};

}  // namespace

// Fresh, the first car waits _startDelay (5 s), counted from a second after the
// first kind came on offer: the spawn routine ticks every second and sends the
// car on the first tick past the delay. On a later run it waits _mainDelay +
// _additionalDelay (20 + 7); every car after the first, _mainDelay.
TEST_F(Cars, TheFirstCarComesAfterItsDelayAndLaterOnesAfterTheMainDelay) {
    const struct {
        int isFirstCar;
        float first;
    } cases[] = {{1, 1.f + 6.f}, {0, 1.f + 28.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isFirstCar);
        engine.UnloadScene(*scene);
        Frames(1);
        engine::Preferences().SetInt(PreferenceKeys::IsFirstCar, c.isFirstCar);
        Load("delivery.json");
        Frames(1);
        OfferMilk();
        Seconds(c.first - 0.1f);
        EXPECT_FALSE(Active("Car"));
        Seconds(0.2f);
        EXPECT_TRUE(Active("Car"));
        EXPECT_TRUE(Generator().IsActive().Value());
        EXPECT_EQ(engine::Preferences().GetInt(PreferenceKeys::IsFirstCar, 1), 0);
        EXPECT_FLOAT_EQ(Generator().SpawnCooldown(), 20.f);

        // Straight down the road: the route ends, the car is parked again.
        Place("Car", Where("Exit"));
        Get<NPCMover>("Car").GoalAchievingEvent.Invoke();
        EXPECT_FALSE(Active("Car"));
        EXPECT_FALSE(Generator().IsActive().Value());
        Seconds(20.f);
        EXPECT_FALSE(Active("Car"));
        Seconds(1.1f);
        EXPECT_TRUE(Active("Car")) << "the next car, 21 ticks later";
    }
}

// The order is three milk at 5 each (the later price of a kind replaces the
// earlier). The player brings five: three go into the car, two stay in hand;
// the reward is paid once, whatever is pressed after.
TEST_F(Cars, ALoadedCarPaysItsRewardOnceAndExtraItemsStayWithThePlayer) {
    OfferMilk();
    DriveToTheBay();
    ASSERT_EQ(Car().Orders().size(), 1u);
    EXPECT_EQ(Car().Orders()[0]->Count(), 3);
    EXPECT_EQ(Car().TotalPrice(), 15);
    EXPECT_EQ(Get<engine::Text>("HUD/Reward/Total").text(), "15");
    EXPECT_TRUE(Active("Car/Timer"));
    EXPECT_TRUE(Active("HUD/Delivery"));
    EXPECT_TRUE(Active("HUD/Lines/L0"));
    EXPECT_FALSE(Active("HUD/Lines/L1"));
    EXPECT_TRUE(Traced(EventText(engine::trace::CarArrive, R"(,"car":"Car","order":"Milk:3","price":15)")));

    CarryMilk(5);
    Place("Player", Where("Bay"));
    Seconds(1.f);
    EXPECT_EQ(Wallet().Stack().Count(), 2) << "the extra milk stays with the player";
    EXPECT_EQ(Get<CarLoader>("Car/Load").Count(), 3);
    EXPECT_EQ(Lines(engine::trace::CarLoad), 3);
    EXPECT_TRUE(Car().IsCompleted());
    EXPECT_FALSE(Car().IsCounting());
    EXPECT_TRUE(scene->Find("HUD/Reward/Buttons")->ActiveSelf()) << "the reward controls are up";
    EXPECT_FALSE(Active("HUD/Lines/L0"));

    Press("HUD/Reward/Buttons/Collect");
    Press("HUD/Reward/Buttons/Collect");
    EXPECT_EQ(Burst().UnbankedMoney(), 15);
    EXPECT_EQ(Lines(engine::trace::CarLeave), 1);
    EXPECT_TRUE(Traced(EventText(engine::trace::CarLeave, R"(,"car":"Car","paid":true,"reward":15)")));
    DriveOff();
    EXPECT_FALSE(Active("Car"));
    EXPECT_EQ(Get<CarLoader>("Car/Load").Count(), 0) << "the bay is emptied for the next trip";
}

// Loaded with one milk of three when time is up: the car drives on, pays
// nothing, and its reward controls pay nothing later; what it was given stays
// in its bay until its route ends.
TEST_F(Cars, ACarWhoseCountdownRunsOutPaysNothing) {
    OfferMilk();
    DriveToTheBay();
    CarryMilk(1);
    Place("Player", Where("Bay"));
    Seconds(0.5f);
    EXPECT_EQ(Get<CarLoader>("Car/Load").Count(), 1);
    EXPECT_EQ(Get<engine::Text>("Car/Timer/Text").text().substr(0, 3), "00:");
    Seconds(Car().TimeToFail());
    EXPECT_FALSE(Car().IsCounting());
    EXPECT_TRUE(Traced(EventText(engine::trace::CarLeave, R"(,"car":"Car","paid":false,"reward":0)")));
    EXPECT_FALSE(scene->Find("HUD/Reward/Buttons")->ActiveSelf());
    EXPECT_FALSE(Active("HUD/Delivery"));
    Press("HUD/Reward/Buttons/Collect");
    EXPECT_EQ(Burst().UnbankedMoney(), 0);
    EXPECT_EQ(Get<CarLoader>("Car/Load").Count(), 1);
    DriveOff();
    EXPECT_EQ(Get<CarLoader>("Car/Load").Count(), 0);
}

// `validate`: a car that may be asked for milk has a price for it.
TEST_F(Cars, ABayWhoseCarHasNoPriceForAnOrderableKindIsRefused) {
    nlohmann::json file;
    std::ifstream(std::string(BARNLOOP_SOURCE_DIR) + "/tests/staff/fixtures/delivery.json") >> file;
    for (auto& object : file["objects"]) {
        if (object["name"] != "Car") continue;
        for (auto& component : object["components"])
            if (component["type"] == "CarConsumer") component["fields"]["_resourcePrices"] = {{{"_type", "Wheat"}, {"_price", 1}}};
    }
    const std::string path = (data.Path() / "no_price.json").string();
    std::ofstream(path) << file.dump();
    engine::Engine other;
    engine::SceneErrors errors;
    engine::Scene* refused = engine::LoadScene(other, registry, {path, "Refused", 1, {}, {}}, errors);
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(errors.ToString().find("has no price for Milk"), std::string::npos) << errors.ToString();
}
