// What the windowed client draws for an object: a primitive shape of a size
// and colour, or a model made of such shapes, shown while visible. Headless
// runs keep it as plain data, so the game can hide and show things the same
// way in both.
//
// In a scene file it is the object's "renderer" entry:
//   "renderer": {"shape": "cube", "size": [1, 2, 1], "color": [0.9, 0.8, 0.2], "visible": true}
//
// A model is a list of parts, each a shape placed in the object's own space:
//   "renderer": {"parts": [
//      {"shape": "capsule", "position": [0, 0.5, 0], "size": [0.5, 0.8, 0.4], "color": [0.2, 0.4, 0.9]},
//      {"shape": "sphere", "position": [0, 1.3, 0], "size": [0.4, 0.4, 0.4], "color": [1, 0.8, 0.6]},
//      {"shape": "cube", "position": [0, 1.8, 1], "rotation": [0, 0, 45], "size": [3, 0.2, 0.1], "spin": 90}],
//    "label": "Mill"}
// With parts the renderer's own shape is not drawn; `size` scales the whole
// model and `color` tints every part.
//
// The rest only changes how things look, never what happens:
// - `label`: a name drawn over the object (a building's sign, a stack's "MAX"),
//   on a plaque of `labelColor`.
// - `decal`: lies flat on the ground; drawn just above whatever it lies on.
// - `keepInSight`: what it carries (objects parented under it that have a
//   renderer) never hides it from the camera.
// - part `swing`: degrees a part swings about its own x axis while its object
//   walks (legs, arms); part `spin`: degrees per second it turns about its own
//   z axis while its object's animation plays (sails, wheels); `bob`: how high
//   the model bobs per step while its object walks.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Material.h"

namespace engine {

// Cone and wedge (a gable roof: a ridge along x over a square base) stand on
// the origin like the other solids; `none` draws nothing (a label alone).
enum class PrimitiveShape : std::int32_t { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Cone, Wedge, None };

std::span<const EnumEntry> EnumEntries(PrimitiveShape);

// One shape of a model, in its object's local space.
struct RenderPart {
    PrimitiveShape shape = PrimitiveShape::Cube;
    Vector3 position{};
    Quaternion rotation = Quaternion::Identity();
    Vector3 size = Vector3::One();
    Color color = Color::White();
    float swing = 0.f;
    float spin = 0.f;

    void Fields(FieldVisitor& v);
};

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

    const std::vector<RenderPart>& Parts() const { return parts_; }
    void SetParts(std::vector<RenderPart> parts) { parts_ = std::move(parts); }
    const std::string& Label() const { return label_; }
    void SetLabel(std::string label) { label_ = std::move(label); }
    Color LabelColor() const { return labelColor_; }
    bool Decal() const { return decal_; }
    bool KeepInSight() const { return keepInSight_; }
    float Bob() const { return bob_; }
    // This renderer's own material: what the game sets on it reaches no other renderer.
    Material& GetMaterial() { return material_; }
    const Material& GetMaterial() const { return material_; }

    void Fields(FieldVisitor& v) override;

private:
    PrimitiveShape shape_ = PrimitiveShape::Cube;
    Vector3 size_ = Vector3::One();
    Color color_ = Color::White();
    bool visible_ = true;
    std::vector<RenderPart> parts_;
    std::string label_;
    Color labelColor_{0.96f, 0.9f, 0.76f, 1.f};
    bool decal_ = false;
    bool keepInSight_ = false;
    float bob_ = 0.f;
    Material material_;
};

}  // namespace engine
