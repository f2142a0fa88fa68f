// A field crop or a money pickup: touched by a carrier's volume, it yields one
// carried item per Take() and never runs out.
//
// A plant that has been harvested is not harvestable until it has grown back,
// _regrowTime seconds later: carriers touching it meanwhile get nothing, so a
// field yields one item per plant per regrowth however often it is walked
// through. An animation that shows the regrowth may end the wait itself with
// SetGrown(true).
//
// Before its first frame (Start) a crop announces its kind to the level's
// registry of goods on offer, if the container injected one; a crop in a
// level without a registry still yields items.
//
// BaseConsumableObjectOf<T> is the crop yielding items of the carried class T
// from the level's factory of T: the seven plants (Plants.h) only fix T.
#pragma once

#include <memory>

#include "items/AvailableConsumables.h"
#include "frame/coroutines/Timer.h"
#include "items/AvailableConsumables.h"
#include "items/BaseCarriedObject.h"
#include "items/ConsumableType.h"
#include "items/IHarvestAnimation.h"
#include "platform/container/Container.h"
#include "platform/core/Component.h"
#include "platform/scene/FieldVisitor.h"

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
    // Carriers ask before they harvest; a money pickup always is.
    virtual bool IsHarvestable() const { return true; }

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
        v.Field("_regrowTime", _regrowTime);
    }
    void Inject(engine::Container& c) override {
        BaseConsumableObject::Inject(c);
        Constructor(c.Resolve<BaseCarriedObject::Factory<T>>());
    }

    BaseCarriedObject* Take() override {
        if (_animation) _animation->Play();
        T* item = _carriedFactory.Create();
        if (item) {
            item->transform().SetPosition(transform().Position());
            SetGrown(false);
        }
        return item;
    }

    bool IsHarvestable() const override { return _isGrown; }
    bool IsGrown() const { return _isGrown; }
    // false starts the regrowth; true ends it at once.
    void SetGrown(bool grown) {
        _isGrown = grown;
        if (!_regrowTimer) return;
        if (grown) {
            _regrowTimer->Stop();
        } else {
            _regrowTimer->Start();
        }
    }
    float RegrowTime() const { return _regrowTime; }

protected:
    friend struct ItemTesting;

    BaseConsumableObjectOf() : BaseConsumableObject(T::Kind) {}

    void Awake() override {
        BaseConsumableObject::Awake();
        _regrowTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { _isGrown = true; }, _regrowTime, false);
    }
    // The regrowth stops with the component; a plant switched back on grows anew.
    void OnEnable() override {
        BaseConsumableObject::OnEnable();
        if (!_isGrown && _regrowTimer) _regrowTimer->Start();
    }

    IHarvestAnimation* _animation = nullptr;
    BaseCarriedObject::Factory<T> _carriedFactory;
    float _regrowTime = 3.f;
    bool _isGrown = true;
    std::unique_ptr<CoroutineWrapper::Timer> _regrowTimer;
};
