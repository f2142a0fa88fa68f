// What every item-pool installer does: one template field per pooled carried
// class (`_carriedWheat` for CarriedWheat), the pool sizes and the name of the
// object the copies are kept under; when the level's container is filled it
// binds, in the order of the class list, a BaseCarriedObject::Factory<T>
// backed by a pool of copies of T's template. Money pools pre-create
// `_moneyPoolInitialSize` bills, every other pool `_poolInitialSize` items;
// an emptied pool makes new copies, so spawning never fails.
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>

#include "items/BaseCarriedObject.h"
#include "frame/installers/PoolSizes.h"
#include "items/CarriedMoney.h"
#include "platform/container/Container.h"
#include "platform/container/Installer.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneError.h"

template <class T>
const std::string& CarriedTemplateFieldName() {
    static const std::string name = [] {
        std::string text = std::string("_") + T::ClassName;
        text[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])));
        return text;
    }();
    return name;
}

// What every item-pool installer answers, whatever its classes.
class BaseItemPoolsInstaller : public engine::Installer {
public:
    // The class names of what it pools, in binding order.
    virtual std::span<const char* const> PooledClasses() const = 0;
};

template <class... Carried>
class ItemPoolsInstaller : public BaseItemPoolsInstaller {
public:
    std::span<const char* const> PooledClasses() const override { return kPooledClasses; }

    void Fields(engine::FieldVisitor& v) override {
        (v.Field(CarriedTemplateFieldName<Carried>(), std::get<Carried*>(_templates)), ...);
        v.Field("_poolInitialSize", _poolInitialSize, kPoolSizes);
        v.Field("_moneyPoolInitialSize", _moneyPoolInitialSize, kPoolSizes);
        v.Field("_transformGroupName", _transformGroupName);
    }

    void InstallBindings(engine::Container& container) override { (BindPool<Carried>(container), ...); }

protected:
    std::tuple<Carried*...> _templates{};
    std::int32_t _poolInitialSize = 0;
    std::int32_t _moneyPoolInitialSize = 0;
    std::string _transformGroupName;

private:
    static constexpr std::array<const char*, sizeof...(Carried)> kPooledClasses{Carried::ClassName...};

    template <class T>
    void BindPool(engine::Container& container) {
        T* templ = std::get<T*>(_templates);
        const std::string& field = CarriedTemplateFieldName<T>();
        if (!templ) throw engine::SceneFieldError(field, std::string("no template for the pool of ") + T::ClassName);
        const bool money = std::is_same_v<T, CarriedMoney>;
        const std::int32_t size = money ? _moneyPoolInitialSize : _poolInitialSize;
        if (size < 0) {
            throw engine::SceneFieldError(money ? "_moneyPoolInitialSize" : "_poolInitialSize",
                                          "a pool size is not negative");
        }
        container.BindNonLazy<BaseCarriedObject::Factory<T>>(
            [&templ = templ->gameObject(), size, group = _transformGroupName](engine::Container& c) {
                engine::Transform* parent = group.empty() ? nullptr : &c.Group(group).transform();
                engine::ObjectPool& pool = c.CreatePool(templ, static_cast<std::size_t>(size), parent);
                return std::make_unique<BaseCarriedObject::Factory<T>>(pool);
            });
    }
};
