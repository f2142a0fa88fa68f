#include "platform/scene/ComponentRegistry.h"
#include "staff/Assistant.h"

void RegisterStaffComponents(engine::ComponentRegistry& registry) { registry.Register<Assistant>("Assistant"); }
