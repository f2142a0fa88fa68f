/*
 * Makes the staff components known to the registry under their names and adds authoring rules for
 * cashiers and waiters. The rules read a component's set-up fields through its getters and report
 * what is missing to the context, naming the field at fault.
 */
#include <algorithm>
#include <string>

#include "customers/OrderGenerator.h"
#include "customers/OrderLoader.h"
#include "customers/TableOrderLoader.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "staff/Assistant.h"
#include "staff/Cashier.h"
#include "staff/Catcher.h"
#include "staff/Thief.h"
#include "staff/ThiefSpawner.h"
#include "staff/Waiter.h"
#include "storages/TableStorage.h"

void RegisterStaffComponents(engine::ComponentRegistry& registry) {
    registry.Register<Assistant>("Assistant");
    registry.Register<Cashier>("Cashier");
    registry.AddRule<Cashier>("a cashier has a path, and a standing one its counter",
                              [](Cashier& cashier, engine::AuthoringContext& context) {
                                  if (cashier.StoragesWithPath().empty())
                                      context.Error("_storagesWithPath", "a cashier needs at least one path");
                                  // The missing path is reported for both ways of working, while
                                  // the counter is asked only of a standing cashier. A standing
                                  // one with neither gets both errors.
                                  if (cashier.WithGathering()) return;
                                  if (!cashier.OrderLoader())
                                      context.Error("_orderLoader", "a standing cashier stands by its counter");
                              });
    registry.Register<Waiter>("Waiter");
    registry.Register<Thief>("Thief");
    registry.Register<ThiefSpawner>("ThiefSpawner");
    registry.Register<Catcher>("Catcher");
    // Every dish a table may be asked for needs a way to it, or the waiter
    // would leave that table waiting for good.
    registry.AddRule<Waiter>("a path for every table and dish", [](Waiter& waiter, engine::AuthoringContext& context) {
        for (const TableOrderLoader* table : waiter.Tables()) {
            // Empty table entries and tables without a generator have no dishes to check.
            if (!table || !table->OrderGenerator()) continue;
            for (const ResourceProbability& dish : table->OrderGenerator()->ResourceProbabilities()) {
                const auto& paths = waiter.StoragesWithPath();
                // Target and dish must match on the same path: the right dish brought to another
                // table doesn't count. Two tables that may each be asked for the same three dishes
                // therefore need six paths.
                const bool found = std::any_of(paths.begin(), paths.end(), [&](const ConsumableWithPath& path) {
                    return path.GetStorage() == table->Storage() && path.ConsumableType() == dish.ConsumableType();
                });
                // Reported for each table and dish, so the message names the exact pair that lacks
                // a path.
                if (!found)
                    context.Error("_storagesWithPath", "no path brings " +
                                                           std::string(ConsumableTypeName(dish.ConsumableType())) +
                                                           " to " + table->gameObject().Path());
            }
        }
    });
}
