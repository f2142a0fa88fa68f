// The restaurant, Level2, in the window: its tables and chairs, guests sitting
// at a table with their order over it, a dish on the table top. With
// BARNLOOP_SCREENSHOTS=DIR the frame is kept as restaurant.png.
#include <gtest/gtest.h>

#include "Level1Window.h"
#include "customers/Consumer.h"
#include "customers/DistributeSystem.h"
#include "customers/OrderGenerator.h"
#include "customers/TableOrderLoader.h"
#include "items/CarriedGoods.h"
#include "platform/container/Container.h"
#include "storages/TableStorage.h"
#include "support/WalkedByHand.h"

using namespace engine;

namespace {

using clienttest::kStep;
using clienttest::Rgb;

// Swaps the scene the base fixture set up for scene 2, then seats two guests at one table and
// checks both the scene's state and the drawn pixels. State is advanced only by fixed engine
// steps, so each change made by hand is followed by Steps before it is checked or drawn.
class RestaurantWindow : public clienttest::Level1WindowOf<1280, 720> {
protected:
    void SetUp() override {
        Level1WindowOf::SetUp();
        SceneErrors errors;
        // A fatal failure in SetUp makes gtest skip the test body, which dereferences the active
        // scene unchecked.
        ASSERT_TRUE(manager->LoadSceneNow(2, errors)) << errors.ToString();
        engine->Step(kStep);
    }
    void Steps(float seconds) {
        for (float t = 0.f; t < seconds; t += kStep) engine->Step(kStep);
    }
    // Brown, by channel order: 180,130,80 passes, while any grey fails because its channels are
    // equal.
    static bool TableTop(Rgb c) { return c.r > c.g + 25 && c.g > c.b + 25 && c.r > 120; }
};

}  // namespace

TEST_F(RestaurantWindow, GuestsSitAtTheirTableUnderTheirOrderWithADishOnIt) {
    Scene& scene = *manager->ActiveScene();
    Container& container = *Container::Of(scene);
    // Coffee is added before any guest is assigned, and the dish served below is a coffee too.
    Object("Orders").GetComponent<OrderGenerator>()->AddConsumable(ConsumableType::Coffee);
    auto* dispatcher = Object("Dispatcher").GetComponent<DistributeSystem>();
    for (int i = 0; i < 2; ++i) {
        Consumer* guest = container.Resolve<Consumer::Factory>().Create();
        dispatcher->Assign(guest);
        testsupport::ArriveAtTarget(*guest->Mover());
    }
    // A second of steps for the arrivals to become seated consumers with a full order.
    Steps(1.f);
    auto* table = Object("Table1").GetComponent<TableOrderLoader>();
    ASSERT_EQ(table->Consumers().size(), 2u);
    ASSERT_FALSE(table->FullOrders().empty()) << "the pair has its order";
    table->Storage()->PushObject(container.Resolve<BaseCarriedObject::Factory<CarriedCoffee>>().Create(), 1.f, 0.f);
    Steps(0.5f);
    const std::vector<std::uint8_t> frame = DrawAndRead();
    Save(frame, "restaurant");
    const Vector2 top = Screen(Object("Table1/Top").transform().Position());
    EXPECT_GT(Count(frame, top, 30, 10, TableTop), 20) << "the table top is drawn";
    EXPECT_TRUE(Object("Table1/Bubble/Order").ActiveInHierarchy()) << "its order shows over it";
}
