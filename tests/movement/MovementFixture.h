// A small walkable level for the movement tests: a 40 x 40 floor, the engine
// stepped at 1/60 s, and helpers that wire movers and cameras without a scene file.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "movement/BaseJoystick.h"
#include "movement/CollidersTurner.h"
#include "movement/ConsumerMover.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/FollowJoystick.h"
#include "movement/MoveTo.h"
#include "movement/NPCMover.h"
#include "movement/PlayerMover.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/JoystickModel.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"

// Tests turn frame counts into time with this: 30 frames are half a second.
constexpr float kFrame = 1.f / 60.f;

// Height is ignored: from (0, 0, 0) to (3, 10, 4) the result is 5.
inline float GroundDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Writes the components' fields directly, standing in for what scene data would set. Nothing is
// checked here, and the objects pointed to must live as long as the component uses them. The
// fixtures call these before scene.Awaken(), so that components wake with their settings in place.
struct MovementTesting {
    // The NPC and consumer tests pass a null target, because they name the goal later through
    // MoveToTarget; the player tests pass a guide transform that the mover places itself.
    static void Wire(BaseMover& m, engine::NavMeshAgent* agent, engine::Transform* target) {
        m._agent = agent;
        m._target = target;
    }
    // With `relative` true the stick is read along the ground axes of `view`; with false the turn
    // of `view` has no effect on the walk.
    static void Steering(PlayerMover& m, engine::JoystickModel* stick, engine::Transform* view, engine::Animator* animator,
                         bool relative = true) {
        m._dynamicJoystick = stick;
        m._relativeTransform = view;
        m._animator = animator;
        m._isRelative = relative;
    }
    static void Controllers(PlayerMover& m, std::string first, std::string second) {
        m._firtsAnimController = std::move(first);
        m._secondAnimController = std::move(second);
    }
    static void Swap(PlayerMover& m, BaseJoystick* joystick, engine::Text* label) {
        m._joystick = joystick;
        m._buttonText = label;
    }
    // `coef` sets the normal pace that the animation speed is measured against: an agent at speed
    // 4 with 0.5 has a normal pace of 2, so its moveSpeed is 4 / 2 = 2.
    static void Arrival(NPCMover& m, engine::Animator* animator, float interval, float stopDistance, float coef = 1.f) {
        m._animator = animator;
        m._durationBetweenPathfinding = interval;
        m._stopDistance = stopDistance;
        m._startSpedCoef = coef;
    }
    static void Check(ConsumerMover& m, engine::Animator* animator, float interval) {
        m._animator = animator;
        m._durationBetweenPathfinding = interval;
    }
    static void Route(MoveTo& route, NPCMover* mover, std::vector<engine::Transform*> targets) {
        route._mover = mover;
        route._targets = std::move(targets);
    }
    static void Follow(FollowCamera& c, engine::Transform* target, float speed) {
        c._target = target;
        c._cameraSpeed = speed;
    }
    static void Director(DirectCamera& d, engine::Transform* home, float speed, float before, float looking, float after,
                         float finishFov = 10.f) {
        d._target = home;
        d._speed = speed;
        d._beforeMovingDuration = before;
        d._lookingDuration = looking;
        d._afterMovingDuration = after;
        d._finishTargetFOV = finishFov;
    }
    static void Turner(CollidersTurner& t, std::vector<engine::Collider*> colliders,
                       std::vector<engine::Collider*> gatherers) {
        t._colliders = std::move(colliders);
        t._gatherers = std::move(gatherers);
    }
    static void Distances(FollowJoystick& j, float follow, float deadZone) {
        j._followDistance = follow;
        j._deadZone = deadZone;
    }
};

class WalkingLevel : public ::testing::Test {
protected:
    // The navigation world is built from the engine, so the engine must be declared first; it is
    // then also destroyed last.
    engine::Engine engine;
    engine::NavigationWorld navigation{engine};
    engine::Scene& scene = engine.CreateScene("Farm", 1);

    // The scene is not awakened here. A derived fixture or test adds and wires its objects first
    // and then calls scene.Awaken() itself.
    WalkingLevel() {
        engine::GameObject& floor = scene.CreateObject("Floor");
        floor.AddComponent<engine::NavMeshSurface>()->SetSize({40.f, 0.f, 40.f});
    }

    engine::GameObject& Object(const std::string& name, engine::Vector3 at = {}) {
        engine::GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        return o;
    }
    // A walker standing on the floor at `at`.
    engine::NavMeshAgent* Walker(engine::GameObject& body, float speed = 4.f) {
        auto* agent = body.AddComponent<engine::NavMeshAgent>();
        agent->SetSpeed(speed);
        // High enough to reach a speed of 4 in 0.004 s, within one frame, so distance walked is
        // close to speed times time.
        agent->SetAcceleration(1000.f);
        // Any turn a test sees then comes from the mover, not from the agent.
        agent->SetUpdateRotation(false);
        return agent;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Steps until `done` holds or `budget` frames pass; the frames stepped.
    template <class F>
    int FramesUntil(F done, int budget) {
        // The condition is tested after each step, not before the first one. Running out gives
        // budget + 1, so a result of at most `budget` means success, even on the last frame.
        for (int i = 1; i <= budget; ++i) {
            engine.Step(kFrame);
            if (done()) return i;
        }
        return budget + 1;
    }
};
