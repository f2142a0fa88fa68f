// What the windowed client draws for an object: a primitive shape of a size
// and colour, shown while visible. Headless runs keep it as plain data, so the
// game can hide and show things the same way in both.
//
// In a scene file it is the object's "renderer" entry:
//   "renderer": {"shape": "cube", "size": [1, 2, 1], "color": [0.9, 0.8, 0.2], "visible": true}
#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

enum class PrimitiveShape : std::int32_t { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

std::span<const EnumEntry> EnumEntries(PrimitiveShape);

class Renderer : public Component {
public:
    PrimitiveShape Shape() const { return shape_; }
    void SetShape(PrimitiveShape shape) { shape_ = shape; }
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    void Fields(FieldVisitor& v) override;

private:
    PrimitiveShape shape_ = PrimitiveShape::Cube;
    Vector3 size_ = Vector3::One();
    Color color_ = Color::White();
    bool visible_ = true;
};

}  // namespace engine
