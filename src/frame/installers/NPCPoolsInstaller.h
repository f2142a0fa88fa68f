// Pools of customers and order lines. The Consumer and Order classes come with
// the customers; until they exist the templates are plain object references
// and this installer binds nothing. Then: `_consumer` becomes Consumer*,
// `_order` Order*, and InstallBindings binds the Consumer factory over a pool
// of `_consumerPoolInitialSize` copies and the Order factory over a pool of
// `_orderPoolInitialSize` copies, both under `_transformGroupName`, the way
// ItemPoolsInstaller does. `_carPoolInitialSize` is read and never used:
// no car pool is bound here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/container/Installer.h"

namespace engine {
class GameObject;
}

class NPCPoolsInstaller final : public engine::Installer {
public:
    void Fields(engine::FieldVisitor& v) override;
    void InstallBindings(engine::Container& container) override;

private:
    engine::GameObject* _consumer = nullptr;
    engine::GameObject* _order = nullptr;
    std::int32_t _consumerPoolInitialSize = 0;
    std::int32_t _carPoolInitialSize = 0;
    std::int32_t _orderPoolInitialSize = 0;
    std::string _transformGroupName;
};
