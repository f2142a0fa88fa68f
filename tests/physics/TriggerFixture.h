// A live scene with a trigger world, volumes, bodies and a log of what every
// listener heard.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerWorld.h"

namespace physics_test {

using namespace engine;

// Holds names as its own strings rather than pointers, so entries stay readable after the objects
// they mention are destroyed.
struct Heard {
    std::string receiver;
    std::string kind;
    std::string other;
};

// Writes every trigger callback to a log it does not own. The pointer starts null and is
// dereferenced without a check, so it must be set before the first callback;
// TriggerFixture::Listen does that.
struct Listener : Component {
    std::vector<Heard>* log = nullptr;
    // Optional hook that lets a test act from inside a callback; left empty, the callback is only
    // logged.
    std::function<void(const std::string& kind, Collider& other)> react;

    void OnTriggerEnter(Collider& other) override { Hear("enter", other); }
    void OnTriggerStay(Collider& other) override { Hear("stay", other); }
    void OnTriggerExit(Collider& other) override { Hear("exit", other); }

    // The entry is added before react runs, so anything the reaction causes to be heard comes
    // later in the log, and other's name is read before the reaction can affect it.
    void Hear(const std::string& kind, Collider& other) {
        log->push_back({gameObject().Name(), kind, other.gameObject().Name()});
        if (react) react(kind, other);
    }
};

// Members are built in declaration order, so the engine exists before the world and the scene that
// need it.
struct TriggerFixture : ::testing::Test {
    Engine engine;
    TriggerWorld world{engine};
    Scene& scene = engine.CreateScene("Level", 1);
    std::vector<Heard> log;

    // Awakens the scene while it is still empty, so objects that tests create afterwards join a
    // scene that is already live.
    TriggerFixture() { scene.Awaken(); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.f / 60.f);
    }

    // Returns the listener so that a test can set its react hook.
    Listener& Listen(GameObject& object) {
        auto* listener = object.AddComponent<Listener>();
        listener->log = &log;
        return *listener;
    }

    // The size is the full extent, so the default reaches 1 from the centre on each axis.
    GameObject& BoxVolume(const std::string& name, Vector3 position, Vector3 size = {2.f, 2.f, 2.f}) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(position);
        auto* box = o.AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        Listen(o);
        return o;
    }

    GameObject& SphereVolume(const std::string& name, Vector3 position, float radius = 1.f) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(position);
        auto* sphere = o.AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        Listen(o);
        return o;
    }

    // A character: a body with a solid capsule, as the player and the NPCs are.
    GameObject& Walker(const std::string& name, Vector3 position, Scene* in = nullptr) {
        // Walkers placed in another scene still write to this fixture's one log.
        GameObject& o = (in ? *in : scene).CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* capsule = o.AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        Listen(o);
        return o;
    }

    // Matches by name, so objects that share a name are counted together; it returns 0 if nothing
    // matched.
    int Count(const std::string& receiver, const std::string& kind, const std::string& other) const {
        int n = 0;
        for (const Heard& h : log) n += h.receiver == receiver && h.kind == kind && h.other == other;
        return n;
    }
    // Enters and exits in the order heard, as "receiver kind other".
    std::vector<std::string> Transitions() const {
        std::vector<std::string> out;
        for (const Heard& h : log) {
            // Stays repeat for as long as a contact lasts, so they are left out: enter, stay,
            // stay, exit yields two entries.
            if (h.kind != "stay") out.push_back(h.receiver + " " + h.kind + " " + h.other);
        }
        return out;
    }
};

}  // namespace physics_test
