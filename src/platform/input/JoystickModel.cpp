/*
 * Keeps one list of woken joysticks for the whole process, and turns finger positions into an
 * offset in radii from which the outputs are read. Awake enters a joystick and the destructor
 * takes it out, so functions that act for one engine must filter the list by engine. Touch and
 * scripted input write the same offset and held flag, so the later call wins.
 */
#include "platform/input/JoystickModel.h"

#include <algorithm>

#include "platform/scene/FieldVisitor.h"

namespace engine {

namespace {

// Main-thread only, like everything the frame loop touches.
std::vector<JoystickModel*>& Registry() {
    static std::vector<JoystickModel*> all;
    return all;
}

}  // namespace

JoystickModel::~JoystickModel() {
    // A joystick destroyed before Awake is not listed, and erasing the end() that find would
    // return is undefined.
    if (!registered_) return;
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
}

void JoystickModel::Fields(FieldVisitor& v) {
    v.Field("radius", radius_);
    v.Field("deadZone", deadZone_);
    // Going through the setter applies its limit to the visited value: a radius of 0 becomes
    // 0.001, so Drag has no zero divisor.
    SetRadius(radius_);
    SetDeadZone(deadZone_);
}

void JoystickModel::Awake() {
    Registry().push_back(this);
    registered_ = true;
}

std::vector<JoystickModel*> JoystickModel::All(const Engine& engine) {
    std::vector<JoystickModel*> found;
    for (JoystickModel* j : Registry()) {
        if (&j->engine() == &engine) found.push_back(j);
    }
    return found;
}

void JoystickModel::SetOffsetOfAll(const Engine& engine, Vector2 radii) {
    for (JoystickModel* j : Registry()) {
        if (&j->engine() == &engine) j->SetOffset(radii);
    }
}

void JoystickModel::Press(Vector2 screen) {
    center_ = screen;
    held_ = true;
    offset_ = {};
}

void JoystickModel::Drag(Vector2 screen) {
    if (!held_) return;
    // With radius 100, centre (200, 300) and finger (250, 300) this stores (0.5, 0).
    offset_ = (screen - center_) / radius_;
}

void JoystickModel::Release() {
    held_ = false;
    offset_ = {};
}

void JoystickModel::SetOffset(Vector2 radii) {
    offset_ = radii;
    held_ = radii.x != 0.f || radii.y != 0.f;
}

float JoystickModel::Magnitude() const { return IsActiveAndEnabled() ? offset_.Magnitude() : 0.f; }

Vector2 JoystickModel::Direction() const {
    const float magnitude = Magnitude();
    if (magnitude <= deadZone_ || magnitude == 0.f) return {};
    return magnitude > 1.f ? offset_ / magnitude : offset_;
}

}  // namespace engine
