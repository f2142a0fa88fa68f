// A text label: the model of a UI text widget. The client draws it; game code
// only writes the string.
//
// A text on the screen is placed by the HUD. A text `inWorld` floats over its
// own object in the scene (a shelf's count); with `showWithin` > 0 only while
// that object is within that distance of the point the camera looks at, so
// counts show around the player and the rest of the level stays uncluttered.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"

namespace engine {

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    bool InWorld() const { return inWorld_; }
    float ShowWithin() const { return showWithin_; }

    void Fields(FieldVisitor& v) override;

private:
    std::string text_;
    bool inWorld_ = false;
    float showWithin_ = 0.f;
};

}  // namespace engine
