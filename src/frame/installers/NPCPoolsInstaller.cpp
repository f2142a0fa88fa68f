#include "frame/installers/NPCPoolsInstaller.h"

#include "platform/scene/FieldVisitor.h"

void NPCPoolsInstaller::Fields(engine::FieldVisitor& v) {
    v.Field("_consumer", _consumer);
    v.Field("_order", _order);
    v.Field("_consumerPoolInitialSize", _consumerPoolInitialSize);
    v.Field("_carPoolInitialSize", _carPoolInitialSize);
    v.Field("_orderPoolInitialSize", _orderPoolInitialSize);
    v.Field("_transformGroupName", _transformGroupName);
}

void NPCPoolsInstaller::InstallBindings(engine::Container&) {}
