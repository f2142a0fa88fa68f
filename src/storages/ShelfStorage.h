// A shop shelf of one kind of goods T: the player and assistants fill it,
// customers empty it, and its content survives a restart.
//
// The shelf does every transfer through its own stacks (one slot per stack).
// Two helper storages on the shelf or below it only keep lists and capacity:
// _storage holds the customers in reach, _loader the player and assistants.
// From the first visitor on, the shelf ticks forever; each step first serves
// every available customer one item, then takes one item of its kind from
// every available loader.
//
// The count is saved under object name + T's class name + scene name, after
// every item that leaves or enters and when the shelf is destroyed; it is
// restored before the first frame as far as its capacity allows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "customers/AvailableShelfs.h"
#include "customers/ConsumersQueue.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/RecordRepair.h"
#include "frame/save/Saver.h"
#include "frame/save/StorageModel.h"
#include "gatherers/AssistantGatherer.h"
#include "gatherers/BaseGatherer.h"
#include "gatherers/ConsumerGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedObjectsStack.h"
#include "platform/container/Container.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/BodyComponent.h"
#include "storages/ResourceLoader.h"
#include "storages/Storage.h"

template <class T>
class ShelfStorage : public BaseStorage {
public:
    using Carried = T;

    ShelfStorage() { _consumableType = T::Kind; }

    virtual void Constructor(AvailableShelfs* shellfs, BaseCarriedObject::Factory<T> factory) {
        _shelfs = shellfs;
        _factory = factory;
    }

    void Fields(engine::FieldVisitor& v) override {
        BaseStorage::Fields(v);
        v.Field("_storage", _storage);
        v.Field("_loader", _loader);
        v.Field("_objectsPositions", _objectsPositions);
    }
    void Inject(engine::Container& container) override {
        Constructor(&container.Resolve<AvailableShelfs>(), container.Resolve<BaseCarriedObject::Factory<T>>());
    }

    // The shelf layout authoring rule: one slot (a stack of one) per active
    // child of _objectsPositions when no stacks are laid out yet; the usage
    // positions are the children of the child "Positions"; the helper storages
    // are the first found on the shelf or below it, the queue (unless the scene
    // names one) the first below the shelf's parent. Shelves that share a
    // parent name their queues: the first below the parent would be one line
    // for all of them.
    static void ApplyLayout(ShelfStorage& shelf, engine::AuthoringContext& context) {
        shelf.LayOut();
        if (!shelf._storage) context.Error("_storage", "no Storage on the shelf or below it");
        if (!shelf._loader) context.Error("_loader", "no ResourceLoader on the shelf or below it");
        if (shelf.Stacks().empty()) context.Error("_stacks", "a shelf needs at least one slot");
    }

    void OnTriggerEnter(engine::Collider& other) override {
        if (std::vector<BaseGatherer*>* list = ListFor(BodyComponent<BaseGatherer>(other))) {
            list->push_back(BodyComponent<BaseGatherer>(other));
            StartPutProcess();
        }
    }
    void OnTriggerExit(engine::Collider& other) override {
        BaseGatherer* gatherer = BodyComponent<BaseGatherer>(other);
        if (std::vector<BaseGatherer*>* list = ListFor(gatherer)) {
            if (auto it = std::find(list->begin(), list->end(), gatherer); it != list->end()) list->erase(it);
        }
    }

    void UpgradeCapacity(std::int32_t newValue) override {
        _capacityGiven = true;
        if (_storage) _storage->UpgradeCapacity(newValue);
        if (_loader) _loader->UpgradeCapacity(newValue);
        BaseStorage::UpgradeCapacity(newValue);
    }

    // One item per active slot; the slots are laid out first when validation asks before the shelf's own rule ran.
    std::int32_t RoomForCapacity() override {
        LayOut();
        return GetMaxCount();
    }

    const std::string& SavePath() const { return _savePath; }
    // Object name + the item class + scene name: shelves of two kinds may share an object name.
    std::vector<std::string> RecordFileNames() const override {
        return {gameObject().Name() + std::string(T::ClassName) + scene().Name()};
    }
    const StorageModel& Model() const { return _model; }
    ::Storage* Storage() const { return _storage; }
    ResourceLoader* Loader() const { return _loader; }
    engine::Transform* ObjectsPositions() const { return _objectsPositions; }

protected:
    friend struct StorageTesting;

    void Awake() override {
        _savePath = RecordFileNames().front();
        BaseStorage::Awake();
        CheckingEvent.Subscribe(this, &ShelfStorage::CheckingAvailability);
        SuccessEvent.Subscribe(this, &ShelfStorage::OnSuccess);
    }

    void Start() override {
        if (_shelfs) _shelfs->Add(*this);
        // A shelf with an upgrade station has had its capacity level applied
        // by now (the station sets it up when it is created); filling it to
        // its whole layout here would skip the levels below the last, and the
        // next paid level would shrink it.
        if (!_capacityGiven) UpgradeCapacity(static_cast<std::int32_t>(Stacks().size()));
        _model = SaveSystem::LoadForOwner<StorageModel>(_savePath).value_or(StorageModel{});
        _model.SetCount(SaveSystem::Repaired(*this, _savePath, "_count", _model.Count(), 0,
                                             std::numeric_limits<std::int32_t>::max()));
        _loaded = true;
        std::int32_t restored = 0;
        for (; restored < _model.Count() && HasRoom(); ++restored) {
            T* item = _factory.Create();
            if (!item) return;  // no pool of T in this level
            PushObject(item, 1.f, 0.1f);
        }
        // The shelf shows what fits; the record keeps its count until the shelf next changes.
        if (restored < _model.Count())
            SaveSystem::ReportRepair(this, _savePath, "_count", _model.Count(), restored);
    }

    void OnDestroy() override {
        // A shelf destroyed before its first frame never read its record;
        // writing its empty one would wipe the saved count.
        if (_loaded) Save();
    }

    virtual bool CheckingAvailability() { return true; }

    virtual void OnSuccess() {
        if (_storage) ServeCustomers();
        if (!_loader || _loader->Targets().empty()) return;
        const auto& loaders = _loader->Targets();
        const bool anyLoader = std::any_of(loaders.begin(), loaders.end(),
                                           [this](BaseGatherer* g) { return g->IsAvailable(this, true); });
        if (!IsFull() && !anyLoader) return;
        TakeFromLoaders();
    }

    void SetCounterText(std::string) override {}

    ::Storage* _storage = nullptr;
    ResourceLoader* _loader = nullptr;
    engine::Transform* _objectsPositions = nullptr;
    AvailableShelfs* _shelfs = nullptr;
    BaseCarriedObject::Factory<T> _factory;
    StorageModel _model;
    std::string _savePath;

private:
    void LayOut() {
        if (_objectsPositions && Stacks().empty()) {
            for (engine::Transform* child : _objectsPositions->Children()) {
                if (!child->gameObject().ActiveSelf()) continue;
                auto slot = std::make_unique<CarriedObjectsStack>();
                slot->Configure(child, {}, 1);
                Stacks().push_back(std::move(slot));
            }
        }
        if (engine::Transform* positions = transform().Find("Positions")) {
            SetUsagePositions({positions->Children().begin(), positions->Children().end()});
        }
        _storage = gameObject().template GetComponentInChildren<::Storage>(true);
        _loader = gameObject().template GetComponentInChildren<ResourceLoader>(true);
        if (engine::Transform* parent = transform().Parent(); parent && !Queue()) {
            SetQueue(parent->gameObject().template GetComponentInChildren<ConsumersQueue>(true));
        }
    }

    // Customers wait on _storage, the player and assistants on _loader; other
    // carriers are not served here.
    std::vector<BaseGatherer*>* ListFor(BaseGatherer* gatherer) {
        if (!gatherer) return nullptr;
        if (dynamic_cast<ConsumerGatherer*>(gatherer)) return _storage ? &_storage->Targets() : nullptr;
        if (dynamic_cast<AssistantGatherer*>(gatherer) || dynamic_cast<PlayerGatherer*>(gatherer)) {
            return _loader ? &_loader->Targets() : nullptr;
        }
        return nullptr;
    }

    void ServeCustomers() {
        const auto& customers = _storage->Targets();
        const bool anyCustomer = std::any_of(customers.begin(), customers.end(),
                                             [this](BaseGatherer* g) { return g->IsAvailable(_storage, false); });
        if (!anyCustomer) return;
        std::vector<BaseGatherer*> snapshot = TakeBuffer();
        for (BaseGatherer* customer : customers) {
            if (customer->IsAvailable(this, false)) snapshot.push_back(customer);
        }
        for (BaseGatherer* customer : snapshot) {
            if (!customer->IsAvailable(this, false)) continue;
            BaseCarriedObject* item = GetObject();
            if (!item) continue;
            _model.SetCount(_model.Count() - 1);
            Save();
            customer->Gather(item);
        }
        _snapshot.swap(snapshot);
    }

    void TakeFromLoaders() {
        std::vector<BaseGatherer*> snapshot = TakeBuffer();
        for (BaseGatherer* loader : _loader->Targets()) {
            if (loader->IsAvailable(this, true)) snapshot.push_back(loader);
        }
        for (BaseGatherer* loader : snapshot) {
            if (!loader->IsAvailable(this, true) || !HasRoom()) continue;
            BaseCarriedObject* item = loader->Put(ConsumableType());
            if (!item) continue;
            _model.SetCount(_model.Count() + 1);
            Save();
            TracePut(*loader, *item);
            PushObject(item, JumpPower(), JumpTime());
        }
        _snapshot.swap(snapshot);
    }

    // The snapshot buffer of a step, reused from step to step so that a
    // customer waiting at an empty shelf costs no allocation per tick; a step
    // nested inside a transfer handler gets a fresh one.
    std::vector<BaseGatherer*> TakeBuffer() {
        std::vector<BaseGatherer*> buffer;
        buffer.swap(_snapshot);
        buffer.clear();
        return buffer;
    }

    void Save() { (void)SaveSystem::Saver::SaveAsync(*this, _model, _savePath); }

    bool _loaded = false;
    bool _capacityGiven = false;  // by an upgrade station, before the first frame
    std::vector<BaseGatherer*> _snapshot;
};
