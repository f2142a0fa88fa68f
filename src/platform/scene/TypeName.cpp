#include "platform/scene/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    // The engine's own types read better without their namespace.
    for (std::size_t at; (at = name.find("engine::")) != std::string::npos;) name.erase(at, 8);
    return name;
}

}  // namespace engine
