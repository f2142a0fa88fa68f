// A field crop or a money pickup: touched by a carrier's volume, it yields one
// carried item per Take() and never runs out.
//
// Before its first frame (Start) a crop announces its kind to the level's
// registry of goods on offer, if the container injected one; a crop in a
// level without a registry still yields items.
//
// BaseConsumableObjectOf<T> is the crop yielding items of the carried class T
// from the level's factory of T: the seven plants (Plants.h) only fix T.
#pragma once

#include "customers/AvailableConsumables.h"
#include "items/BaseCarriedObject.h"
#include "items/ConsumableType.h"
#include "platform/container/Container.h"
#include "platform/core/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/BaseProceduralAnimation.h"

class BaseConsumableObject : public engine::Component {
public:
    void Constructor(AvailableConsumables* allAvailableConsumables) {
        _allAvailableConsumables = allAvailableConsumables;
    }

    float HandSpace() const { return _handSpace; }
    ::ConsumableType ConsumableType() const { return _consumableType; }

    void Fields(engine::FieldVisitor& v) override;
    // The registry is optional: a level without one still has working fields.
    void Inject(engine::Container& c) override { Constructor(c.TryResolve<AvailableConsumables>()); }

    virtual void Build();
    // A new item at the crop's position; nullptr when the level has no pool for it.
    virtual BaseCarriedObject* Take() = 0;

protected:
    friend struct ItemTesting;  // tests build crops without a scene file

    explicit BaseConsumableObject(::ConsumableType kind) : _consumableType(kind) {}
    void Start() override { Build(); }

    float _handSpace = 1.f;
    ::ConsumableType _consumableType;
    AvailableConsumables* _allAvailableConsumables = nullptr;
};

template <class T>
class BaseConsumableObjectOf : public BaseConsumableObject {
public:
    using BaseConsumableObject::Constructor;
    void Constructor(BaseCarriedObject::Factory<T> carriedFactory) { _carriedFactory = carriedFactory; }

    void Fields(engine::FieldVisitor& v) override {
        BaseConsumableObject::Fields(v);
        v.Field("_animation", _animation);
    }
    void Inject(engine::Container& c) override {
        BaseConsumableObject::Inject(c);
        Constructor(c.Resolve<BaseCarriedObject::Factory<T>>());
    }

    BaseCarriedObject* Take() override {
        if (_animation) _animation->Play();
        T* item = _carriedFactory.Create();
        if (item) item->transform().SetPosition(transform().Position());
        return item;
    }

protected:
    friend struct ItemTesting;

    BaseConsumableObjectOf() : BaseConsumableObject(T::Kind) {}

    BaseProceduralAnimation* _animation = nullptr;
    BaseCarriedObject::Factory<T> _carriedFactory;
};
