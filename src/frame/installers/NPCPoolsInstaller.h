// Pools of customers and order lines: binds the Consumer factory over a pool
// of `_consumerPoolInitialSize` copies of `_consumer` and the Order factory
// over a pool of `_orderPoolInitialSize` copies of `_order`, both kept under
// `_transformGroupName`; the pools grow on demand. `_carPoolInitialSize` is
// read and never used: no car pool is bound here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/container/Installer.h"

class Consumer;
class Order;

class NPCPoolsInstaller final : public engine::Installer {
public:
    void Fields(engine::FieldVisitor& v) override;
    void InstallBindings(engine::Container& container) override;

private:
    Consumer* _consumer = nullptr;
    Order* _order = nullptr;
    std::int32_t _consumerPoolInitialSize = 0;
    std::int32_t _carPoolInitialSize = 0;
    std::int32_t _orderPoolInitialSize = 0;
    std::string _transformGroupName;
};
