/*
 * Each Update adds a turn scaled by frame time: at speed 50, a frame of 0.02 s turns the object 1
 * degree.
 */
#include "presentation/SBDemoRotate.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/FieldVisitor.h"

void SBDemoRotate::Fields(engine::FieldVisitor& v) { v.Field("speed", speed); }

void SBDemoRotate::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() * engine::Quaternion::AngleAxis(speed * engine().DeltaTime(), engine::Vector3::Up()));
}
