/*
 * Checks that the registries of goods, shelves and order loaders accept an entry once, keep the
 * order of arrival and raise their event only on acceptance. A repeat is judged by kind for goods
 * and shelves, but by object for loaders.
 */
#include <gtest/gtest.h>

#include "items/AvailableConsumables.h"
#include "customers/AvailableOrderLoaders.h"
#include "customers/AvailableShelfs.h"

namespace {

TEST(AvailableConsumables, AnnouncesEachKindOnceInTheOrderAdded) {
    AvailableConsumables registry;
    std::vector<ConsumableType> heard;
    registry.SuccessAddConsumableEvent.Subscribe([&](ConsumableType k) { heard.push_back(k); });
    for (ConsumableType k : {ConsumableType::Wheat, ConsumableType::Milk, ConsumableType::Wheat}) registry.AddConsumable(k);
    EXPECT_EQ(heard, (std::vector<ConsumableType>{ConsumableType::Wheat, ConsumableType::Milk}));
    EXPECT_TRUE(registry.HasItemOf(ConsumableType::Milk));
    EXPECT_FALSE(registry.HasItemOf(ConsumableType::Corn));
}

// Stands in for a real shelf, as the registry is a template that asks for the kind through this
// method. The method bears the name of the enum and hides it inside the struct, hence the leading
// `::`.
struct Shelf {
    ::ConsumableType kind;
    ::ConsumableType ConsumableType() const { return kind; }
};

TEST(AvailableShelfs, KeepsOneShelfPerKind) {
    BasicAvailableShelfs<Shelf> registry;
    Shelf wheat{ConsumableType::Wheat}, wheat2{ConsumableType::Wheat}, jam{ConsumableType::Jam};
    int announced = 0;
    registry.SuccessAddEvent.Subscribe([&](Shelf&) { ++announced; });
    registry.Add(wheat);
    registry.Add(wheat2);
    registry.Add(jam);
    registry.Add(jam);
    // wheat2 is a different object of a kind already present, while the second jam is the same
    // object again; both are refused.
    EXPECT_EQ(registry.Available(), (std::vector<Shelf*>{&wheat, &jam}));
    EXPECT_EQ(announced, 2);
    EXPECT_TRUE(registry.HasItemOf(ConsumableType::Jam));
    EXPECT_FALSE(registry.HasItemOf(ConsumableType::Bread));
}

// Has no members, so two loaders can differ only by address.
struct Loader {};

TEST(AvailableOrderLoaders, AddsEachLoaderOnce) {
    BasicAvailableOrderLoaders<Loader> registry;
    Loader first, second;
    std::vector<Loader*> heard;
    registry.SuccessAddEvent.Subscribe([&](Loader& l) { heard.push_back(&l); });
    registry.Add(first);
    registry.Add(second);
    registry.Add(first);
    EXPECT_EQ(heard, (std::vector<Loader*>{&first, &second}));
    EXPECT_EQ(registry.Available(), heard);
    EXPECT_TRUE(registry.HasItemOf(second));
}

}  // namespace
