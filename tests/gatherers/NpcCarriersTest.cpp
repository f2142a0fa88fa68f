/*
 * Exercises the carriers that are not the player: hired workers, customers, a table guest and a
 * car, together with the storages, orders and money piles they deal with. Most tests spawn items
 * from the fixture's pools, hand them over with Gather or Push, and compare stack counts, pool
 * counts and recorded events. Carriers and their field links are set up before the scene wakes,
 * while the single-kind storages are made afterwards and wake on their own. Landings and animation
 * weights take time, so those tests step frames first. The paying tests use a pile that records
 * each throw before really stacking the bill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>


#include "GathererFixture.h"
#include "items/Order.h"
#include "gatherers/AssistantGatherer.h"
#include "gatherers/CarGatherer.h"
#include "gatherers/ConsumerGatherer.h"
#include "gatherers/IndependentConsumerGatherer.h"
#include "gatherers/TableConsumerGatherer.h"
#include "gatherers/WaiterGatherer.h"
#include "items/Plants.h"
#include "presentation/ConsumerGathererView.h"
#include "production/BaseFabric.h"
#include "storages/CartStorage.h"
#include "storages/MoneyStorage.h"
#include "storages/ResourceLoader.h"
#include "storages/SceneFields.h"
#include "storages/Storage.h"

using namespace engine;

namespace {

// A fabric whose state the test sets by hand. Ready is the opposite of running here, so Run(false)
// makes it look idle to the assistant that supplies it.
class Supplied : public BaseFabric {
public:
    void StartProduce() override {}
    void Run(bool running) { SetIsReady(!running); }
};

// The order bubble: only how often it was refreshed matters here.
class Bubble : public ConsumerGathererView {
public:
    void UpdatePanels(const std::vector<Order*>&) override { ++updates; }
    int updates = 0;
};

// A money pile that writes down how every bill was thrown at it.
class CountingPile : public MoneyStorage {
public:
    struct Throw {
        float jumpForce;
        float time;
    };
    // Records first, then lets the real pile take the bill; without the forwarded call the checks
    // on the pile's Count would have nothing to count.
    void PushObject(BaseCarriedObject* item, float jumpForce, float time) override {
        throws.push_back({jumpForce, time});
        bills.push_back(item);
        MoneyStorage::PushObject(item, jumpForce, time);
    }
    // Both lists grow together, so throws[k] and bills[k] describe the same bill.
    std::vector<Throw> throws;
    std::vector<BaseCarriedObject*> bills;
};

class NpcCarriers : public GathererLevel {
protected:
    // Prices are picked to exercise rounding against a bill of 10: bread at 45 is no whole number
    // of bills, and milk at 5 is worth less than one. The looks not named keep the defaults of
    // ItemLook.
    ObjectPool& wheat = Pool<CarriedWheat>();
    ObjectPool& bread = Pool<CarriedBread>({.cost = 45});
    ObjectPool& milk = Pool<CarriedMilk>({.cost = 5});
    ObjectPool& bills = Pool<CarriedMoney>({.cost = 10});

    // A storage of one kind with one stack of 10, awake at once.
    template <class S = Storage>
    S& MakeStorage(const std::string& name, ConsumableType kind) {
        GameObject& object = scene.CreateObject(name);
        // The object stays off while the component is added and its fields are filled, and is
        // switched on last, so the storage wakes with its kind and stack already in place.
        object.SetActive(false);
        scene.CreateObject("Stack", &object.transform());
        S& storage = *object.AddComponent<S>();
        // The start point is given as a scene path, so the Stack child must exist before this call
        // and the storage's name should be unique in the scene.
        SetFields(storage, {{"_consumableType", std::string(ConsumableTypeName(kind))},
                            {"_stacks", {{{"_maxSize", 10}, {"_startPoint", name + "/Stack"}}}}});
        object.SetActive(true);
        return storage;
    }
    Order* Line(ConsumableType kind, int count) {
        Order* order = scene.CreateObject("Order").AddComponent<Order>();
        order->SetConsumableType(kind);
        order->SetCount(count);
        return order;
    }
    // A carrier that can also pay: its bills come from the shared pool, its jump power is 1.5, and
    // its jump time stays at the 0.25 s set by MakeCarrier. It starts without orders.
    template <class G>
    G& MakeCustomer(const std::string& name, int capacity) {
        G& customer = MakeCarrier<G>(name, capacity);
        SetFields(customer, {{"_jumpPower", 1.5}});
        customer.Constructor(BaseCarriedObject::Factory<CarriedMoney>(bills));
        return customer;
    }
    // Whether the storage may hand the gatherer something.
    static bool Offers(BaseGatherer& gatherer, BaseStorage& storage) { return gatherer.IsAvailable(&storage, false); }
};

}  // namespace

// ---- hired workers

TEST_F(NpcCarriers, AnAssistantHarvestsOnlyItsKindAndDropsItsArmsWhenEmpty) {
    auto& assistant = MakeCarrier<AssistantGatherer>("Assistant", 2);
    Animator& animator = *assistant.gameObject().AddComponent<Animator>();
    GathererTesting::SetAnimator(assistant, &animator, 1);
    Wheat& wheatField = *scene.CreateObject("WheatField").AddComponent<Wheat>();
    Corn& cornField = *scene.CreateObject("CornField").AddComponent<Corn>();
    ObjectPool& corn = Pool<CarriedCorn>();
    wheatField.Constructor(BaseCarriedObject::Factory<CarriedWheat>(wheat));
    cornField.Constructor(BaseCarriedObject::Factory<CarriedCorn>(corn));
    scene.Awaken();
    assistant.SetConsumableType(ConsumableType::Wheat);
    int last = 0;
    assistant.GatherLastItemEvent.Subscribe([&] { ++last; });

    // A weight between 0 and 1 stands for arms partly raised. With the corn refused the stack
    // stays empty, and within 20 frames the weight has to fall to 0.
    animator.SetLayerWeight(1, 0.6f);
    assistant.Gather(&cornField);
    Frames(20);
    EXPECT_EQ(assistant.Stack().Count(), 0);
    EXPECT_EQ(corn.ActiveCount(), 0u);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.f);

    assistant.Gather(&wheatField);
    EXPECT_EQ(last, 0);
    // The harvest left the plant unripe; growing it at once spares the test the regrowth frames.
    wheatField.SetGrown(true);
    assistant.Gather(&wheatField);
    EXPECT_EQ(last, 1);  // full now
    // The plant is ripe again, so the full stack of 2 is what stops this third harvest. The event
    // must not repeat either, since nothing was added.
    wheatField.SetGrown(true);
    assistant.Gather(&wheatField);
    EXPECT_EQ(assistant.Stack().Count(), 2);
    EXPECT_EQ(wheat.ActiveCount(), 2u);
    EXPECT_EQ(last, 1);
}

TEST_F(NpcCarriers, AnAssistantReportsItsLoadWhenItHasEnough) {
    auto& assistant = MakeCarrier<AssistantGatherer>("Assistant", 6);
    Supplied& fabric = *scene.CreateObject("Fabric").AddComponent<Supplied>();
    scene.Awaken();
    int last = 0;
    assistant.GatherLastItemEvent.Subscribe([&] { ++last; });

    // The share of 3 is below the capacity of 6, so the reports come from the share and not from a
    // full stack. The first two items stay silent, the third reports, and the fourth reports again
    // because the load is still at or above the share.
    assistant.SetNeededCount(3);
    std::vector<int> reports;
    for (int i = 0; i < 4; ++i) {
        assistant.Gather(Spawn<CarriedWheat>(wheat));
        reports.push_back(last);
    }
    EXPECT_EQ(reports, (std::vector<int>{0, 0, 1, 2}));

    // Below its share, but the fabric it supplies stands idle.
    assistant.Clear();
    // The counter is not reset and goes on from 2. One item of six with a running fabric reports
    // nothing; the second item, with the fabric idle, reports although four are still lacking.
    assistant.SetNeededCount(6);
    assistant.SetFabric(&fabric);
    fabric.Run(true);
    assistant.Gather(Spawn<CarriedWheat>(wheat));
    EXPECT_EQ(last, 2);
    fabric.Run(false);
    assistant.Gather(Spawn<CarriedWheat>(wheat));
    EXPECT_EQ(last, 3);
}

TEST_F(NpcCarriers, AnAssistantSaysWhetherAGiveAwayEmptiedIt) {
    auto& assistant = MakeCarrier<AssistantGatherer>("Assistant", 6);
    scene.Awaken();
    std::vector<std::string> events;
    assistant.PutLastItemEvent.Subscribe([&] { events.push_back("last"); });
    assistant.PutNotLastItemEvent.Subscribe([&] { events.push_back("not last"); });
    assistant.Gather(Spawn<CarriedWheat>(wheat));
    assistant.Gather(Spawn<CarriedBread>(bread));

    // Each of the four calls raises exactly one event, even when it returns null. Milk is not
    // carried, so it reports "not last"; the wheat leaves the bread behind, so "not last" again;
    // the bread empties the stack, so "last"; the call on the empty stack is once more "not last".
    EXPECT_EQ(assistant.Put(ConsumableType::Milk), nullptr);
    EXPECT_NE(assistant.Put(ConsumableType::Wheat), nullptr);
    EXPECT_NE(assistant.PutEndObject(), nullptr);
    EXPECT_EQ(assistant.PutEndObject(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"not last", "not last", "last", "not last"}));
}

TEST_F(NpcCarriers, WorkersDealOnlyWithTheirStoragesAndAssistantsOnlyWithTheirKind) {
    auto& assistant = MakeCarrier<AssistantGatherer>("Assistant", 2);
    auto& waiter = MakeCarrier<WaiterGatherer>("Waiter", 2);
    scene.Awaken();
    Storage& wheatStorage = MakeStorage("WheatStorage", ConsumableType::Wheat);
    Storage& breadStorage = MakeStorage("BreadStorage", ConsumableType::Bread);
    Storage& foreign = MakeStorage("Foreign", ConsumableType::Wheat);
    // A braced list needs one element type, so the waiter, which derives from the assistant, is
    // cast to its base. The foreign storage is deliberately not added, although it holds the right
    // kind.
    for (AssistantGatherer* worker : {&assistant, static_cast<AssistantGatherer*>(&waiter)}) {
        worker->SetConsumableType(ConsumableType::Wheat);
        worker->AddStorage(&wheatStorage);
        worker->AddStorage(&breadStorage);
    }
    struct Case {
        BaseStorage* storage;
        int carried;
        bool loading;
        bool assistantMay;
        bool waiterMay;
    };
    // Two carried items fill either worker, which closes a storage unless the loading flag is set.
    // That flag lifts the capacity limit only: the assistant is still refused at the bread
    // storage, and both are still refused at the foreign one. The waiter ignores the kind it was
    // given.
    const Case cases[] = {
        {&wheatStorage, 0, false, true, true}, {&wheatStorage, 2, false, false, false},
        {&wheatStorage, 2, true, true, true},  {&breadStorage, 0, false, false, true},
        {&breadStorage, 0, true, false, true}, {&foreign, 0, false, false, false},
        {&foreign, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storage->gameObject().Name() + " carrying " + std::to_string(c.carried) +
                     (c.loading ? ", loading" : ""));
        // Both start each case with empty arms; items left from the case before would make the
        // carried number wrong.
        assistant.Clear();
        waiter.Clear();
        for (int i = 0; i < c.carried; ++i) {
            assistant.Gather(Spawn<CarriedWheat>(wheat));
            waiter.Gather(Spawn<CarriedBread>(bread));
        }
        EXPECT_EQ(assistant.IsAvailable(c.storage, c.loading), c.assistantMay);
        EXPECT_EQ(waiter.IsAvailable(c.storage, c.loading), c.waiterMay);
    }
}

// ---- customers

TEST_F(NpcCarriers, ACustomerIsServedItsOrderLinesInTurn) {
    auto& customer = MakeCustomer<ConsumerGatherer>("Customer", 5);
    Bubble& bubble = *customer.gameObject().AddComponent<Bubble>();
    // The view is linked by scene path to the customer's own object, where the bubble was just
    // added, and before the scene wakes.
    SetFields(customer, {{"_view", "Customer"}});
    scene.Awaken();
    Storage& breadShelf = MakeStorage("BreadShelf", ConsumableType::Bread);
    Storage& milkShelf = MakeStorage("MilkShelf", ConsumableType::Milk);
    int completed = 0;
    customer.CompletingOrderEvent.Subscribe([&] { ++completed; });

    EXPECT_FALSE(Offers(customer, breadShelf));  // nothing ordered yet
    // The order of the lines matters: milk is refused until both loaves have arrived, even though
    // it was ordered from the start.
    customer.SetOrders({Line(ConsumableType::Bread, 2), Line(ConsumableType::Milk, 1)});
    struct Step {
        bool bread;
        bool milk;
        int completed;
    };
    // One row for the state before any item and one after each of the three. The second loaf
    // closes the bread line, so the offer moves to milk and the count becomes 1; the milk closes
    // the last line, so nothing is offered and the count is 2. The event therefore marks a
    // finished line, not the whole order.
    const Step steps[] = {{true, false, 0}, {true, false, 0}, {false, true, 1}, {false, false, 2}};
    BaseCarriedObject* handed[] = {Spawn<CarriedBread>(bread), Spawn<CarriedBread>(bread), Spawn<CarriedMilk>(milk)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("after " + std::to_string(i) + " items");
        EXPECT_EQ(Offers(customer, breadShelf), steps[i].bread);
        EXPECT_EQ(Offers(customer, milkShelf), steps[i].milk);
        EXPECT_EQ(completed, steps[i].completed);
        if (i < 3) customer.Gather(handed[i]);
    }
    EXPECT_EQ(bubble.updates, 3);
    EXPECT_EQ(customer.Orders()[0]->CurrentCount(), 2);
    EXPECT_EQ(customer.Stack().Count(), 3);
}

TEST_F(NpcCarriers, AFullCustomerStillGivesToALoader) {
    auto& customer = MakeCustomer<ConsumerGatherer>("Customer", 1);
    scene.Awaken();
    Storage& breadShelf = MakeStorage("BreadShelf", ConsumableType::Bread);
    // Three are ordered but one fills the stack, so the refusal below comes from the capacity
    // while the order is still open.
    customer.SetOrders({Line(ConsumableType::Bread, 3)});
    customer.Gather(Spawn<CarriedBread>(bread));
    EXPECT_FALSE(customer.IsAvailable(&breadShelf, false));
    EXPECT_TRUE(customer.IsAvailable(&breadShelf, true));
}

TEST_F(NpcCarriers, ACustomerNeverHarvestsAndKeepsWhatItIsHandedWhereItIs) {
    auto& customer = MakeCustomer<ConsumerGatherer>("Customer", 5);
    Animator& animator = *customer.gameObject().AddComponent<Animator>();
    GathererTesting::SetAnimator(customer, &animator, 1);
    Wheat& field = *scene.CreateObject("Field").AddComponent<Wheat>();
    field.Constructor(BaseCarriedObject::Factory<CarriedWheat>(wheat));
    scene.Awaken();
    Frames(20);
    // The stack is still empty at this point, unlike the assistant's case, where empty arms bring
    // the weight down to 0.
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1.f);  // holding its box from the start
    std::vector<ConsumableType> gathered;
    customer.GatherEvent.Subscribe([&](ConsumableType kind) { gathered.push_back(kind); });

    customer.Gather(&field);
    EXPECT_EQ(wheat.ActiveCount(), 0u);

    BaseCarriedObject* loaf = Spawn<CarriedBread>(bread);
    loaf->transform().SetPosition({4.f, 0.f, 0.f});
    customer.Gather(loaf);
    EXPECT_EQ(loaf->transform().Parent(), customer.Stack().StartPoint());
    // Read after Gather has put the loaf under the stack's start point, so what is compared is
    // movement from then on. The 30 frames last 0.5 s, twice the jump time, long enough for a
    // flight to show.
    const Vector3 handedAt = loaf->transform().Position();
    Frames(30);
    EXPECT_NEAR(loaf->transform().Position().x, handedAt.x, 1e-5f);
    EXPECT_NEAR(loaf->transform().Position().y, handedAt.y, 1e-5f);
    // The list starts with bread, which also proves that the refused plant raised no event. The
    // Null entry follows the one for the loaf.
    EXPECT_EQ(gathered, (std::vector<ConsumableType>{ConsumableType::Bread, ConsumableType::Null}));

    // Giving away the one item is what lowers the arms: the weight goes to 0 now, though it was 1
    // with an empty stack at the start.
    EXPECT_EQ(customer.PutEndObject(), loaf);
    Frames(20);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.f);
}

TEST_F(NpcCarriers, ACartCustomerKeepsItsGoodsInItsCartToo) {
    auto& withCart = MakeCustomer<IndependentConsumerGatherer>("Shopper", 5);
    GameObject& cartObject = scene.CreateObject("Cart", &withCart.transform());
    scene.CreateObject("Basket", &cartObject.transform());
    auto& cart = *cartObject.AddComponent<CartStorage>();
    SetFields(cart, {{"_stacks", {{{"_maxSize", 10}, {"_startPoint", "Shopper/Cart/Basket"}}}}});
    // This link is the difference between the two shoppers; the walker has no cart and keeps its
    // goods in the stack alone.
    SetFields(withCart, {{"_storage", "Shopper/Cart"}});
    auto& inArms = MakeCustomer<IndependentConsumerGatherer>("Walker", 5);
    scene.Awaken();
    std::vector<ConsumableType> cartEvents;
    std::vector<ConsumableType> armEvents;
    withCart.GatherEvent.Subscribe([&](ConsumableType kind) { cartEvents.push_back(kind); });
    inArms.GatherEvent.Subscribe([&](ConsumableType kind) { armEvents.push_back(kind); });
    for (IndependentConsumerGatherer* c : {&withCart, &inArms}) c->SetOrders({Line(ConsumableType::Bread, 2)});

    BaseCarriedObject* first = Spawn<CarriedBread>(bread);
    withCart.Gather(first);
    withCart.Gather(Spawn<CarriedBread>(bread));
    inArms.Gather(Spawn<CarriedBread>(bread));
    Frames(30);
    // The same two loaves are counted by both the stack and the cart, but their transform hangs
    // under the cart's basket.
    EXPECT_EQ(withCart.Stack().Count(), 2);
    EXPECT_EQ(cart.Count(), 2);
    EXPECT_EQ(first->transform().Parent(), &scene.Find("Shopper/Cart/Basket")->transform());
    EXPECT_TRUE(withCart.Orders()[0]->IsComplete());
    // An own stack's landing reports twice, a landing in the cart once more.
    EXPECT_EQ(cartEvents, (std::vector<ConsumableType>{ConsumableType::Bread, ConsumableType::Bread,
                                                       ConsumableType::Null, ConsumableType::Null,
                                                       ConsumableType::Null, ConsumableType::Null,
                                                       ConsumableType::Null, ConsumableType::Null}));
    // One loaf in the arms gives its kind and two Nulls, three entries. Each loaf with a cart
    // gives its kind and three Nulls, so two loaves make the eight entries above.
    EXPECT_EQ(armEvents, (std::vector<ConsumableType>{ConsumableType::Bread, ConsumableType::Null,
                                                      ConsumableType::Null}));

    withCart.StartQuest();
    EXPECT_TRUE(cartObject.ActiveSelf());
    // Giving one away must take it out of the stack and the cart alike. If the two drifted apart,
    // the cart would not be put away at the moment the last item leaves.
    EXPECT_NE(withCart.PutEndObject(), nullptr);
    EXPECT_EQ(cart.Count(), 1);
    EXPECT_TRUE(cartObject.ActiveSelf());
    EXPECT_NE(withCart.PutEndObject(), nullptr);
    EXPECT_EQ(cart.Count(), 0);
    EXPECT_FALSE(cartObject.ActiveSelf());  // emptied: the cart is put away
    EXPECT_EQ(withCart.PutEndObject(), nullptr);
}

TEST_F(NpcCarriers, ATableGuestSendsServedDishesBackOnLanding) {
    auto& guest = MakeCustomer<TableConsumerGatherer>("Guest", 4);
    scene.Awaken();
    std::vector<ConsumableType> gathered;
    guest.GatherEvent.Subscribe([&](ConsumableType kind) { gathered.push_back(kind); });

    guest.Push(Spawn<CarriedBread>(bread));
    guest.Push(Spawn<CarriedMilk>(milk));
    EXPECT_EQ(guest.Stack().Count(), 2);
    EXPECT_EQ(gathered, (std::vector<ConsumableType>{ConsumableType::Bread, ConsumableType::Milk}));
    // Ten frames are about 0.17 s, short of the 0.25 s flight; the ten after that bring it to 0.33
    // s, past the landing. A pushed dish counts in the stack from the start and goes back to its
    // pool when it lands.
    Frames(10);
    EXPECT_EQ(guest.Stack().Count(), 2);  // still on their way (0.25 s)
    Frames(10);
    EXPECT_EQ(guest.Stack().Count(), 0);
    EXPECT_EQ(bread.ActiveCount() + milk.ActiveCount(), 0u);
}

TEST_F(NpcCarriers, ACarHandsWhatItGetsToItsLoadingBay) {
    auto& car = MakeCarrier<CarGatherer>("Car", 4);
    GameObject& bay = scene.CreateObject("Bay");
    bay.SetActive(false);
    auto& loader = *bay.AddComponent<ResourceLoader>();
    bay.SetActive(true);
    SetFields(car, {{"_storage", "Bay"}});
    scene.Awaken();
    int woken = 0;
    loader.FailEvent.Subscribe([&] { ++woken; });  // nobody at the bay: the put ends at once

    BaseCarriedObject* loaf = Spawn<CarriedBread>(bread);
    // A ten-second move stands for a flight still under way when the car gets the loaf. Gather has
    // to end it, or it would keep pulling the loaf towards x = 50 after the hand-over.
    TweenHandle flight = engine.Tweens().Move(loaf->transform(), {50.f, 0.f, 0.f}, 10.f);
    car.Gather(loaf);
    EXPECT_FALSE(flight.IsActive());
    EXPECT_EQ(car.Stack().Count(), 0);
    EXPECT_EQ(woken, 1);
}

// ---- paying

TEST_F(NpcCarriers, PayingACostThrowsBillsOneAfterAnother) {
    auto& customer = MakeCustomer<ConsumerGatherer>("Customer", 4);
    customer.transform().SetPosition({3.f, 0.f, 2.f});
    scene.Awaken();
    // The number of bills is the cost divided by 10, rounded up: 45 gives four tens and a five, 5
    // gives one small bill, and 0 throws nothing.
    const struct {
        int cost;
        int bills;
    } cases[] = {{45, 5}, {10, 1}, {5, 1}, {0, 0}, {100, 10}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("paying " + std::to_string(c.cost));
        // A new pile with its own name for each case keeps the recorded throws apart and the scene
        // path to its stack unambiguous.
        GameObject& object = scene.CreateObject("Pile" + std::to_string(n++));
        object.SetActive(false);
        scene.CreateObject("Stack", &object.transform());
        auto& pile = *object.AddComponent<CountingPile>();
        SetFields(pile, {{"_consumableType", "Money"},
                         {"_stacks", {{{"_maxSize", 20}, {"_startPoint", object.Name() + "/Stack"}}}}});
        pile.Constructor(BaseCarriedObject::Factory<CarriedMoney>(bills));
        object.SetActive(true);

        customer.Pay(c.cost, &pile);
        ASSERT_EQ(pile.throws.size(), static_cast<std::size_t>(c.bills));
        for (std::size_t k = 0; k < pile.throws.size(); ++k) {
            EXPECT_FLOAT_EQ(pile.throws[k].jumpForce, customer.JumpPower() + 2.f);
            // Each bill flies 0.1 s longer than the one before. With a jump time of 0.25 s the
            // first takes 0.75 s and the fifth 1.15 s, so they land in turn although one call
            // throws them all.
            EXPECT_FLOAT_EQ(pile.throws[k].time, customer.JumpTime() + 0.5f + 0.1f * static_cast<float>(k));
        }
        // Whole bills first, then the change: the pile holds exactly the amount.
        int paid = 0;
        // Every bill but the last must be a full 10. Comparing k + 1 with the size, and not k with
        // size - 1, keeps the unsigned arithmetic from wrapping on an empty list.
        for (std::size_t k = 0; k < pile.bills.size(); ++k) {
            if (k + 1 < pile.bills.size()) {
                EXPECT_EQ(pile.bills[k]->Cost(), 10);
            }
            paid += pile.bills[k]->Cost();
        }
        EXPECT_EQ(paid, c.cost);
        EXPECT_EQ(pile.Count(), c.bills);
    }
}

TEST_F(NpcCarriers, PayingForAnItemThrowsItsPriceInBillsAtTheCustomersPace) {
    auto& customer = MakeCustomer<ConsumerGatherer>("Customer", 4);
    customer.transform().SetPosition({3.f, 0.f, 2.f});
    scene.Awaken();
    GameObject& object = scene.CreateObject("Pile");
    object.SetActive(false);
    scene.CreateObject("Stack", &object.transform());
    auto& pile = *object.AddComponent<CountingPile>();
    SetFields(pile, {{"_consumableType", "Money"},
                     {"_stacks", {{{"_maxSize", 20}, {"_startPoint", "Pile/Stack"}}}}});
    object.SetActive(true);

    customer.Pay(Spawn<CarriedBread>(bread), &pile);  // 45
    customer.Pay(Spawn<CarriedMilk>(milk), &pile);    // 5: still one bill
    // Milk accounts for one of the five, so the bread at 45 gives four. Paying by item rounds down
    // with at least one bill, whereas paying 45 as a plain cost throws five.
    ASSERT_EQ(pile.throws.size(), 5u);
    // Unlike a plain cost, an item's price adds no force and no delay, so all the bills share the
    // same flight time.
    for (const CountingPile::Throw& t : pile.throws) {
        EXPECT_FLOAT_EQ(t.jumpForce, customer.JumpPower());
        EXPECT_FLOAT_EQ(t.time, customer.JumpTime());
    }
    // No frame has run since the payment, so the last bill is still where its throw began. Its
    // height is left unchecked.
    const Vector3 from = pile.bills.back()->transform().Position();
    EXPECT_NEAR(from.x, 3.f, 1e-4f);  // thrown from where the customer stands
    EXPECT_NEAR(from.z, 2.f, 1e-4f);
}
