/*
 * Binds the factories that hand out customers and order lines, each over its own object pool.
 * InstallBindings checks the templates and sizes, then gives each pair to BindNpcPool, whose
 * lambda creates the pool and wraps it in the factory.
 */
#include "frame/installers/NPCPoolsInstaller.h"

#include <memory>

#include "customers/Consumer.h"
#include "items/Order.h"
#include "frame/installers/PoolSizes.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneError.h"

void NPCPoolsInstaller::Fields(engine::FieldVisitor& v) {
    v.Field("_consumer", _consumer);
    v.Field("_order", _order);
    v.Field("_consumerPoolInitialSize", _consumerPoolInitialSize, kPoolSizes);
    v.Field("_carPoolInitialSize", _carPoolInitialSize, kPoolSizes);
    v.Field("_orderPoolInitialSize", _orderPoolInitialSize, kPoolSizes);
    v.Field("_transformGroupName", _transformGroupName);
}

namespace {

template <class Factory>
void BindNpcPool(engine::Container& container, engine::GameObject& templ, std::int32_t size, const std::string& group) {
    // The template is captured by reference and must still exist when the lambda runs; size and
    // group are copied, so they don't depend on the caller's variables.
    container.BindNonLazy<Factory>([&templ, size, group](engine::Container& c) {
        // Without a group name the pool gets no parent transform.
        engine::Transform* parent = group.empty() ? nullptr : &c.Group(group).transform();
        return std::make_unique<Factory>(c.CreatePool(templ, static_cast<std::size_t>(size), parent));
    });
}

}  // namespace

void NPCPoolsInstaller::InstallBindings(engine::Container& container) {
    // All four checks come before the first binding, so a bad field never leaves just one of the
    // two factories bound.
    if (!_consumer) throw engine::SceneFieldError("_consumer", "no template for the pool of customers");
    if (!_order) throw engine::SceneFieldError("_order", "no template for the pool of order lines");
    // The size is later cast to std::size_t, where -1 would become an enormous count.
    if (_consumerPoolInitialSize < 0) throw engine::SceneFieldError("_consumerPoolInitialSize", "a pool size is not negative");
    if (_orderPoolInitialSize < 0) throw engine::SceneFieldError("_orderPoolInitialSize", "a pool size is not negative");
    BindNpcPool<Consumer::Factory>(container, _consumer->gameObject(), _consumerPoolInitialSize, _transformGroupName);
    BindNpcPool<Order::Factory>(container, _order->gameObject(), _orderPoolInitialSize, _transformGroupName);
}
