#include "platform/scene/Renderer.h"

namespace engine {

namespace {
constexpr EnumEntry kShapes[] = {
    {static_cast<std::int64_t>(PrimitiveShape::Cube), "cube"},
    {static_cast<std::int64_t>(PrimitiveShape::Sphere), "sphere"},
    {static_cast<std::int64_t>(PrimitiveShape::Cylinder), "cylinder"},
    {static_cast<std::int64_t>(PrimitiveShape::Capsule), "capsule"},
    {static_cast<std::int64_t>(PrimitiveShape::Plane), "plane"},
    {static_cast<std::int64_t>(PrimitiveShape::Quad), "quad"},
};
}  // namespace

std::span<const EnumEntry> EnumEntries(PrimitiveShape) { return kShapes; }

void Renderer::Fields(FieldVisitor& v) {
    v.Field("shape", shape_);
    v.Field("size", size_);
    v.Field("color", color_);
    v.Field("visible", visible_);
}

}  // namespace engine
