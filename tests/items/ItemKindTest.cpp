// Every kind of the catalogue (but Null and All, which no item carries) has its carried class, under
// the scene name "Carried" + the kind's name, and that class carries the kind.
// A kind added to the list without its class, or a class registered with
// another kind, fails here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/GameComponents.h"
#include "items/BaseCarriedObject.h"
#include "items/ConsumableType.h"
#include "platform/scene/ComponentRegistry.h"

TEST(ItemKinds, EveryKindHasItsCarriedClassRegisteredAndANameThatRoundTrips) {
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    for (const engine::EnumEntry& entry : EnumEntries(ConsumableType{})) {
        const auto kind = static_cast<ConsumableType>(entry.value);
        if (kind == ConsumableType::Null || kind == ConsumableType::All) continue;
        const std::string name(ConsumableTypeName(kind));
        ASSERT_EQ(name, entry.name) << entry.value;
        EXPECT_EQ(ConsumableTypeFromName(name), kind) << name;
        const std::string className = "Carried" + name;
        ASSERT_TRUE(registry.Contains(className)) << className << " is not registered";
        const std::unique_ptr<engine::Component> made = registry.Create(className);
        const auto* carried = dynamic_cast<const BaseCarriedObject*>(made.get());
        ASSERT_NE(carried, nullptr) << className << " is not a carried item";
        EXPECT_EQ(carried->ConsumableType(), kind) << className;
    }
}
