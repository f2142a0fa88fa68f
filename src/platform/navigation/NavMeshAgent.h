// A walker on the navigation mesh (NavigationWorld.h).
//
// Two ways to move it:
//   SetDestination(p)  walk to the mesh point nearest p; the path is planned by the crowd
//                      (PathPending until then), the walker slows down on arrival and
//                      stops once within StoppingDistance (measured along the path).
//   SetVelocity(v)     with no destination: walk at v this frame (no acceleration); a
//                      frame without a new velocity lets it brake at Acceleration. With
//                      a destination it only replaces the current velocity.
// Move(offset) shifts it at once, sliding along the mesh's edges; Warp(p) teleports it.
// Each navigation step writes the agent's position into its transform and, with
// UpdateRotation, turns the transform toward the walking direction at AngularSpeed.
// Moving the transform from outside (a tween, a parent) counts as a warp to the new spot.
//
// Enabled and on an active object, the agent stands on the mesh if the mesh lies within
// the world's placement extents of its transform; otherwise IsOnNavMesh is false and
// SetDestination and Warp refuse. Disabling it drops its path; IsStopped and the
// parameters stay.
//
// Walkers keep apart: each steers round the others near it and is pushed out of
// them when they overlap. With AvoidOthers false an agent does neither (it goes
// exactly where it is steered, as the player's character must), while the others
// still keep clear of it.
#pragma once

#include <limits>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class NavigationWorld;

class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    void Fields(FieldVisitor& v) override;

    // ---- walking
    bool SetDestination(Vector3 target);
    // The mesh point the agent walks to (its position when it has no destination).
    Vector3 Destination() const;
    bool HasPath() const;
    bool PathPending() const;
    // Length of the rest of the path; infinity while the path is pending, 0 without one.
    float RemainingDistance() const;
    void ResetPath();
    // Stops path following (the agent brakes); the path is kept for when it resumes.
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }

    // ---- steering and placement
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    void Move(Vector3 offset);
    bool Warp(Vector3 position);
    bool IsOnNavMesh() const;

    // ---- parameters
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0.f ? 0.f : speed; }
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration) { acceleration_ = acceleration < 0.f ? 0.f : acceleration; }
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance) { stoppingDistance_ = distance < 0.f ? 0.f : distance; }
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }
    bool AvoidOthers() const { return avoidOthers_; }
    void SetAvoidOthers(bool avoid) { avoidOthers_ = avoid; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    // Brings the world up to date and answers whether this agent stands on the mesh.
    bool Ready() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.f;
    float angularSpeed_ = 120.f;
    float radius_ = 0.5f;
    float height_ = 2.f;
    float stoppingDistance_ = 0.f;
    bool updateRotation_ = true;
    bool avoidOthers_ = true;
    bool isStopped_ = false;

    // Runtime state, kept by the world.
    NavigationWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    Vector3 requested_{};          // the destination as asked for
    Vector3 destination_{};        // ... and snapped to the mesh
    bool arrived_ = false;
    bool velocityMode_ = false;    // walking by SetVelocity
    bool velocityTouched_ = false; // SetVelocity called since the last step
    Vector3 requestedVelocity_{};
    bool needsPlacement_ = false;  // retry placing at the next sync
    Vector3 written_{};            // transform position the world last wrote
};

}  // namespace engine
