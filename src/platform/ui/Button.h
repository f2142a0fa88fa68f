// A control a player can press: the model of a UI button.
//
// Its stable path is its object's scene path; the window's clicks, a tap of the
// scripted input that lies on it and a press by path all end in Press(), so a
// headless run presses exactly what a player presses. A press is refused
// (false) while the button is not interactable or its object is not active.
// Owners subscribe to onClick.
#pragma once

#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/math/Vector.h"

#include <string_view>

namespace engine {

class Button;

// Told of every press that goes through, before and after the button's owners
// hear it (a recording of the input, InputRecorder.h).
class PressObserver {
public:
    virtual ~PressObserver() = default;
    virtual void BeforePress(Button& button) = 0;
    virtual void AfterPress(Button& button) = 0;
};

class Button : public Component {
public:
    Event<> onClick;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Where it sits on the screen, in pixels from the top left, and its size;
    // a tap inside presses it. The scene's layout until a window draws it
    // somewhere else and says so.
    Vector2 ScreenPosition() const { return placed_ ? screenPosition_ : layoutPosition_; }
    Vector2 ScreenSize() const { return placed_ ? screenSize_ : layoutSize_; }
    void SetScreenRect(Vector2 position, Vector2 size) {
        screenPosition_ = position;
        screenSize_ = size;
        placed_ = true;
    }
    // Where the scene lays it out, whatever a window made of it since.
    Vector2 LayoutPosition() const { return layoutPosition_; }
    Vector2 LayoutSize() const { return layoutSize_; }
    bool Contains(Vector2 pixel) const;

    bool Press();

    // The control at an object path in any loaded scene, pressed; false when
    // there is none or it refuses.
    static bool PressByPath(Engine& engine, std::string_view path);
    // The first active control whose screen rectangle holds the pixel, pressed.
    static bool PressAt(Engine& engine, Vector2 pixel);

    void Fields(FieldVisitor& v) override;

    // nullptr: nobody watches.
    static void ObservePresses(PressObserver* observer) { observer_ = observer; }

private:
    static inline PressObserver* observer_ = nullptr;
    bool interactable_ = true;
    Vector2 layoutPosition_{};
    Vector2 layoutSize_{};
    Vector2 screenPosition_{};
    Vector2 screenSize_{};
    bool placed_ = false;
};

}  // namespace engine
