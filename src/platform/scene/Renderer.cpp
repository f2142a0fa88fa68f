/*
 * Lists the keys and shape words under which renderers are read and written. One Fields list
 * serves each visitor, so renaming a key here changes what a reader accepts and what a writer
 * produces alike.
 */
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
    {static_cast<std::int64_t>(PrimitiveShape::Cone), "cone"},
    {static_cast<std::int64_t>(PrimitiveShape::Wedge), "wedge"},
    {static_cast<std::int64_t>(PrimitiveShape::None), "none"},
};
}  // namespace

// The argument's type selects the overload and its value is unused. The span stays valid because
// the table has static storage.
std::span<const EnumEntry> EnumEntries(PrimitiveShape) { return kShapes; }

void RenderPart::Fields(FieldVisitor& v) {
    v.Field("shape", shape);
    v.Field("position", position);
    v.Field("rotation", rotation);
    v.Field("size", size);
    v.Field("color", color);
    v.Field("swing", swing);
    v.Field("spin", spin);
}

// The material is not listed, so its properties are neither read from JSON nor captured by a
// writer.
void Renderer::Fields(FieldVisitor& v) {
    v.Field("shape", shape_);
    v.Field("size", size_);
    v.Field("color", color_);
    v.Field("visible", visible_);
    v.Field("parts", parts_);
    v.Field("label", label_);
    v.Field("labelColor", labelColor_);
    v.Field("decal", decal_);
    v.Field("keepInSight", keepInSight_);
    v.Field("bob", bob_);
}

}  // namespace engine
