#include "customers/OrderLoader.h"
#include "platform/scene/ComponentRegistry.h"
#include "staff/Assistant.h"
#include "staff/Cashier.h"

void RegisterStaffComponents(engine::ComponentRegistry& registry) {
    registry.Register<Assistant>("Assistant");
    registry.Register<Cashier>("Cashier");
    registry.AddRule<Cashier>("a cashier has a path, and a standing one a counter with a sales counter",
                              [](Cashier& cashier, engine::AuthoringContext& context) {
                                  if (cashier.StoragesWithPath().empty())
                                      context.Error("_storagesWithPath", "a cashier needs at least one path");
                                  if (cashier.WithGathering()) return;
                                  if (!cashier.OrderLoader() || !cashier.OrderLoader()->CashTableStorage())
                                      context.Error("_orderLoader",
                                                    "a standing cashier fetches from its counter's sales counter");
                              });
}
