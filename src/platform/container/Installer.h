// A scene component that fills its scene's container when the scene loads,
// before any component's creation step (see Container.h for the order).
#pragma once

#include "platform/core/Component.h"

namespace engine {

class Container;

class Installer : public Component {
public:
    // Throw ContainerError (or any std::exception) to refuse the scene; the
    // loader reports it against this installer's object.
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine
