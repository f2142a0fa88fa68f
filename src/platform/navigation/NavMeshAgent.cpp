/*
 * Passes an agent's commands to the crowd held by its NavigationWorld and answers queries from the
 * crowd's record at crowdIndex_. Enabling joins the world; disabling or destroying leaves it. Most
 * calls go through Ready, which syncs the world before the index is used. Walking to a destination
 * and walking by velocity are separate modes, and a warp clears both.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

namespace {

// True from the moment a target is requested until the crowd has settled its path, whether or not
// an older path is still being walked.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavMeshAgent::Fields(FieldVisitor& v) {
    v.Field("speed", speed_, Range{0, 1000});
    v.Field("acceleration", acceleration_, Range{0, 10000});
    v.Field("angularSpeed", angularSpeed_, Range{0, 100000});
    v.Field("radius", radius_, Range{0, 10});
    v.Field("height", height_, Range{0, 100});
    v.Field("stoppingDistance", stoppingDistance_, Range{0, 1000});
    v.Field("updateRotation", updateRotation_);
    v.Field("avoidOthers", avoidOthers_);
    // The setters' limits hold for scene values too.
    SetSpeed(speed_);
    SetAcceleration(acceleration_);
    SetRadius(radius_);
    SetStoppingDistance(stoppingDistance_);
}

NavMeshAgent::~NavMeshAgent() {
    if (world_) world_->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    // Without a navigation world for this engine the agent stays unattached, and Ready answers
    // false.
    if (NavigationWorld* world = NavigationWorld::Of(engine())) world->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (world_) world_->RemoveAgent(*this);
}

bool NavMeshAgent::Ready() const {
    if (!world_) return false;
    // The sync has to precede the index test, because an agent waiting for placement may get its
    // index here. Even const queries can therefore update the world.
    world_->Sync();
    return crowdIndex_ >= 0;
}

bool NavMeshAgent::IsOnNavMesh() const {
    // Ready comes first so that getAgent is not called with the index -1 of an unplaced agent.
    return Ready() && world_->crowd_->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!IsOnNavMesh()) return false;
    requested_ = target;
    // The call passes only the agent, so requested_ must be stored beforehand; the outcome is read
    // back from hasDestination_.
    world_->RequestTarget(*this);
    return hasDestination_;
}

Vector3 NavMeshAgent::Destination() const { return hasDestination_ ? destination_ : transform().Position(); }

bool NavMeshAgent::PathPending() const {
    return Ready() && hasDestination_ && Pending(world_->crowd_->getAgent(crowdIndex_)->targetState);
}

bool NavMeshAgent::HasPath() const {
    if (!Ready() || !hasDestination_) return false;
    const dtCrowdAgent* ag = world_->crowd_->getAgent(crowdIndex_);
    // While re-planning the agent keeps walking its old path.
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID || (ag->targetReplan && Pending(ag->targetState));
}

float NavMeshAgent::RemainingDistance() const {
    if (!Ready() || !hasDestination_) return 0.f;
    // Infinity keeps an arrival test from passing before there is a path, since infinity <= 0.5 is
    // false. A re-plan that still has its old path goes on to measure that one.
    if (PathPending() && !HasPath()) return std::numeric_limits<float>::infinity();
    if (!HasPath()) return 0.f;
    return world_->PathLength(*this);
}

void NavMeshAgent::ResetPath() {
    if (!hasDestination_) return;
    // Cleared before Ready is asked, so an agent off the mesh forgets its destination too, and the
    // sync inside Ready already sees it gone.
    hasDestination_ = false;
    arrived_ = false;
    if (Ready()) world_->crowd_->resetMoveTarget(crowdIndex_);
}

Vector3 NavMeshAgent::Velocity() const {
    if (!Ready()) return {};
    const float* v = world_->crowd_->getAgent(crowdIndex_)->vel;
    return {v[0], v[1], v[2]};
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
    if (!IsOnNavMesh()) return;
    dtCrowd& crowd = *world_->crowd_;
    dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
    const float v[3] = {velocity.x, velocity.y, velocity.z};
    ag->vel[0] = v[0];
    ag->vel[1] = v[1];
    ag->vel[2] = v[2];
    // With a destination, path following stays in charge and only the current velocity written
    // above changes. Without one, the velocity must also become the crowd's request.
    if (hasDestination_) return;
    requestedVelocity_ = velocity;
    world_->RequestVelocity(*this);
    velocityMode_ = true;
    velocityTouched_ = true;
}

void NavMeshAgent::Move(Vector3 offset) {
    if (!IsOnNavMesh()) return;
    dtCrowdAgent* ag = world_->crowd_->getEditableAgent(crowdIndex_);
    const float target[3] = {ag->npos[0] + offset.x, ag->npos[1] + offset.y, ag->npos[2] + offset.z};
    // The corridor slides the position along the mesh and halts at its edges, so the result can
    // fall short of the target: an offset of 5 straight at an edge 2 away moves about 2. The agent
    // and the transform therefore take the corridor's position.
    ag->corridor.movePosition(target, world_->query_, world_->filter_.get());
    const float* p = ag->corridor.getPos();
    ag->npos[0] = p[0];
    ag->npos[1] = p[1];
    ag->npos[2] = p[2];
    transform().SetPosition({p[0], p[1], p[2]});
    // Read back from the transform, not copied from p, because conversion through a parent may
    // round; a mismatch would look like an outside move and count as a warp.
    written_ = transform().Position();
}

// Works from off the mesh too: it is how a spawned walker is put onto it.
bool NavMeshAgent::Warp(Vector3 position) {
    if (!world_) return false;
    world_->Sync();
    Vector3 hit;
    // Searching before the agent is unplaced means that a failed warp leaves its place and path as
    // they were.
    if (!world_->FindNearest(position, world_->settings_.placementExtents, &hit, nullptr)) return false;
    world_->UnplaceAgent(*this);
    hasDestination_ = false;
    arrived_ = false;
    velocityMode_ = false;
    velocityTouched_ = false;
    return world_->PlaceAgent(*this, hit, world_->settings_.placementExtents);
}

void NavMeshAgent::SetRadius(float radius) { radius_ = radius < 0.f ? 0.f : radius; }

}  // namespace engine
