// Components used only by the scene tests, registered in a test registry.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/container/Container.h"
#include "platform/container/Installer.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/FieldVisitor.h"

namespace scenetest {

// The values differ from the positions 0 and 1, so code that mistook an entry's index for its
// value would be caught.
enum class Fruit : std::int32_t { Apple = 2, Pear = 5 };

inline constexpr engine::EnumEntry kFruitNames[] = {{2, "Apple"}, {5, "Pear"}};
// The argument only selects the overload for this enum; its value is ignored. A new Fruit needs an
// entry in kFruitNames too.
inline std::span<const engine::EnumEntry> EnumEntries(Fruit) { return kFruitNames; }

struct Probe;

struct Record {
    Probe* _probe = nullptr;
    std::int32_t _weight = 0;
    std::vector<Fruit> _fruits;
    void Fields(engine::FieldVisitor& v);  // below, where Probe is complete
};

// One field of every kind.
struct Probe : engine::Component {
    std::int32_t _count = 7;
    float _speed = 1.5f;
    bool _flag = false;
    std::string _label = "none";
    engine::Vector2 _offset;
    engine::Vector3 _size = engine::Vector3::One();
    engine::Color _tint;
    engine::Quaternion _turn;
    Fruit _fruit = Fruit::Apple;
    engine::GameObject* _target = nullptr;
    engine::Transform* _point = nullptr;
    Probe* _other = nullptr;
    std::vector<std::int32_t> _numbers;
    std::vector<engine::Transform*> _wayPoints;
    std::vector<Record> _records;
    Record _record;

    // Hands over each member by reference under the name used in scene files and error lines, such
    // as Probe._speed. A member left out here would be unknown to files and keep its initialiser.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("_count", _count);
        v.Field("_speed", _speed);
        v.Field("_flag", _flag);
        v.Field("_label", _label);
        v.Field("_offset", _offset);
        v.Field("_size", _size);
        v.Field("_tint", _tint);
        v.Field("_turn", _turn);
        v.Field("_fruit", _fruit);
        v.Field("_target", _target);
        v.Field("_point", _point);
        v.Field("_other", _other);
        v.Field("_numbers", _numbers);
        v.Field("_wayPoints", _wayPoints);
        v.Field("_records", _records);
        v.Field("_record", _record);
    }
};

inline void Record::Fields(engine::FieldVisitor& v) {
    v.Field("_probe", _probe);
    v.Field("_weight", _weight);
    v.Field("_fruits", _fruits);
}

// Keeps a record file named after its object.
struct Saver : engine::Component {
    // The name is passed on unchanged, so two Savers on objects of the same name claim the same
    // file, and a name unfit for a file shows up as a problem.
    std::vector<std::string> RecordFileNames() const override { return {gameObject().Name()}; }
};

// A service the container makes once per scene.
struct Counter {
    int value = 0;
};

// Logs its life steps and takes a Counter from the container.
struct Needy : engine::Component {
    // Shared by all Needy objects; null turns logging off. A test that sets it must clear it
    // before its vector is destroyed.
    static inline std::vector<std::string>* log = nullptr;
    Counter* counter = nullptr;
    bool injectedBeforeAwake = false;
    void Inject(engine::Container& c) override {
        counter = &c.Resolve<Counter>();
        if (log) log->push_back("inject " + gameObject().Name());
    }
    void Awake() override {
        // Tells the order of the two steps: had Awake run before Inject, counter would still be
        // null and this would be false.
        injectedBeforeAwake = counter != nullptr;
        if (log) log->push_back("awake " + gameObject().Name());
    }
};

struct CounterInstaller : engine::Installer {
    void InstallBindings(engine::Container& c) override { c.BindSingle<Counter>(); }
};

// Built once, on the first call, and then shared by every test in the process, so a type or rule
// added through the returned reference stays for later tests.
inline engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        // The engine's own components are needed as well, since fixtures use Renderer beside the
        // test types.
        engine::RegisterEngineComponents(r);
        r.Register<Probe>("Probe");
        r.Register<Saver>("Saver");
        r.Register<Needy>("Needy");
        r.Register<CounterInstaller>("CounterInstaller");
        r.AddRule<Probe>("an empty label takes the object's name", [](Probe& p, engine::AuthoringContext& context) {
            if (p._label.empty()) p._label = context.gameObject().Name();
        });
        // Reports a problem instead of correcting the value, which makes the load fail. The rule
        // gives the bare field name, and the error shows Probe._speed. Zero passes.
        r.AddRule<Probe>("speeds are not negative", [](Probe& p, engine::AuthoringContext& context) {
            if (p._speed < 0.f) context.Error("_speed", "must not be negative");
        });
        return r;
    }();
    return registry;
}

// Starts from the source directory set by the build, so the tests find their fixtures from
// whatever directory they run in.
inline std::string Fixture(const std::string& name) {
    return std::string(BARNLOOP_SOURCE_DIR) + "/tests/scene/fixtures/" + name;
}

}  // namespace scenetest
