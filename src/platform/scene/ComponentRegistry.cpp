/*
 * Maps names to factories and classes to names, and holds a list of rules run over components.
 * Register fills both maps together, Create and NameOf read one each, and problems found by rules
 * go through AuthoringContext into the shared error list.
 */
#include "platform/scene/ComponentRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/GameObject.h"

namespace engine {

void AuthoringContext::Error(std::string_view field, std::string message) {
    std::string name = component_;
    // Gives "Lamp.period" for a field, plain "Lamp" without one.
    if (!field.empty()) name += "." + std::string(field);
    errors_.Add(file_, object_.Path(), std::move(name), std::move(message));
}

void ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
    if (byName_.contains(name)) throw std::logic_error("component type \"" + name + "\" is registered twice");
    // Both checks come before either insert, so a refused registration changes nothing.
    if (byType_.contains(type)) {
        throw std::logic_error("\"" + name + "\" names a class registered already as \"" + byType_.at(type) + "\"");
    }
    byType_.emplace(type, name);
    byName_.emplace(name, Entry{name, std::move(factory)});
}

bool ComponentRegistry::Contains(std::string_view name) const { return byName_.contains(std::string(name)); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    // An unknown name gives null, which the caller must handle.
    return it == byName_.end() ? nullptr : it->second.factory();
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
    // typeid yields the object's dynamic type, so an unregistered subclass is not found under its
    // base.
    auto it = byType_.find(typeid(component));
    return it == byType_.end() ? std::string_view{} : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : byName_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void ComponentRegistry::RunRules(Component& component, AuthoringContext& context) const {
    for (const Rule& rule : rules_) rule.apply(component, context);
}

}  // namespace engine
