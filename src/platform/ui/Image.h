// A UI image: which sprite it shows, its colour and how much of it is filled.
//
// A model only: the client draws it, the game and the tweens (Fill, Fade,
// Color) set it. Fill amount 1 shows the whole sprite, 0 none of it.
//
// An image on the screen is placed by the HUD. An image `inWorld` lies on the
// ground at its own object, `worldSize` scene units across: a sprite naming an
// item kind ("Wheat") shows that kind's icon, any other sprite a ring filled
// as far as the fill amount (a buy place's or a zone's progress).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class Image : public Component {
public:
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

    engine::Color Color() const { return color_; }
    void SetColor(engine::Color color) { color_ = color; }

    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

    bool InWorld() const { return inWorld_; }
    float WorldSize() const { return worldSize_; }

    void Fields(FieldVisitor& v) override;

private:
    std::string sprite_;
    bool inWorld_ = false;
    float worldSize_ = 1.5f;
    engine::Color color_ = engine::Color::White();
    float fillAmount_ = 1.f;
};

}  // namespace engine
