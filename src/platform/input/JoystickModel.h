// The on-screen joystick control that steers the player.
//
// The finger's offset from the control's centre is kept in units of the control's
// radius. From it:
//   Magnitude()  the offset's length as it is: above 1 when the finger is beyond the
//                rim, small but not zero inside the dead zone
//   Direction()  zero while Magnitude() <= DeadZone(); otherwise the offset, shortened
//                to length 1 when the finger is beyond the rim
// The control appears under the finger: Press(p) puts its centre at p, Drag(p) moves
// the finger, Release() lifts it. SetOffset() sets the offset directly (scripted input).
// While the component is not active and enabled both outputs read zero; the finger is
// still tracked, so re-enabling under a held finger steers again at once and a finger
// lifted meanwhile leaves no stuck input.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class Engine;

class JoystickModel : public Component {
public:
    ~JoystickModel() override;

    void Fields(FieldVisitor& v) override;

    float Radius() const { return radius_; }
    void SetRadius(float pixels) { radius_ = pixels > 1e-3f ? pixels : 1e-3f; }
    float DeadZone() const { return deadZone_; }
    void SetDeadZone(float radii) { deadZone_ = radii < 0.f ? 0.f : radii; }

    void Press(Vector2 screen);
    void Drag(Vector2 screen);
    void Release();
    bool Held() const { return held_; }
    Vector2 Center() const { return center_; }

    void SetOffset(Vector2 radii);
    Vector2 Offset() const { return offset_; }

    Vector2 Direction() const;
    float Magnitude() const;

    // Every joystick of `engine` that has woken, in the order they woke.
    static std::vector<JoystickModel*> All(const Engine& engine);
    // Puts every joystick of `engine` at `radii` (the scripted input, every frame: no list is built).
    static void SetOffsetOfAll(const Engine& engine, Vector2 radii);

protected:
    void Awake() override;

private:
    float radius_ = 100.f;
    float deadZone_ = 0.f;
    Vector2 center_{};
    Vector2 offset_{};
    bool held_ = false;
    bool registered_ = false;
};

}  // namespace engine
