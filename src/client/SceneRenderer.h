// Draws the scene: every active, enabled and visible engine::Renderer of every
// loaded scene, as its primitive shape or as its model's parts, at its
// object's world position, rotation and lossy scale times the renderer's
// size, lit by one sun with a shadow map and a soft sky ambient in flat
// toon bands. A renderer whose material carries light tweaks (a toon
// material fed by VertexColorToonLight) is lit from where they point instead.
//
//   client::SceneRenderer renderer;                 // needs a current GL 3.3 core context
//   renderer.Draw(engine, camera, width, height);   // each frame, into the bound framebuffer
//   for (const WorldLabel& l : renderer.Labels())   // names and counts to draw over the scene
//   for (const WorldImage& i : renderer.Images())   // icons and rings lying in the scene
//
// Sections of the .cpp: shaders; set-up; collecting instances (models, walk
// and spin motion, smoke puffs, labels, what hides a kept-in-sight object);
// the shadow pass; the lit pass.
//
// Looks only, from what the scene holds: a walking bob comes from how far an
// object moved since the last frame, a spin from its Animation playing, the
// squash of an item landing from its coming to rest under its holder; the
// game never hears of any of them.
//
// One instanced draw per shape and pass (a blended one for translucent
// colours). Per-object data lives in buffers that only grow, so a frame after
// the first few allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/ViewMath.h"
#include "platform/scene/Renderer.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace client {

// Text to draw over the scene at a world point: a renderer's label (a sign on
// a plaque of its renderer's colour) or an in-world Text (a count).
struct WorldLabel {
    engine::Vector3 position;
    std::string_view text;
    engine::Color plaque;
    bool sign = true;
};

// A kept-in-sight object (the farmer) as it stands: from its feet to the top of its model.
struct SightedFigure {
    engine::Vector3 feet;
    engine::Vector3 head;
};

// An in-world image: an item kind's icon or a progress ring on the ground.
struct WorldImage {
    engine::Vector3 position;
    std::string_view sprite;
    engine::Color color;
    float fill = 1.f;
    float size = 1.f;
};

class SceneRenderer {
public:
    // Throws std::runtime_error when the shaders do not build (no usable GL 3.3).
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw(const engine::Engine& engine, const CameraPose& camera, int width, int height);

    // Of the last Draw: how many renderers were drawn, world to clip, and the
    // labels (valid until the scene changes).
    std::size_t DrawnObjects() const { return drawn_; }
    const Mat4& ViewProjection() const { return viewProjection_; }
    const std::vector<WorldLabel>& Labels() const { return labels_; }
    const std::vector<WorldImage>& Images() const { return images_; }
    const std::vector<SightedFigure>& Figures() const { return figures_; }
    // The sun's direction of travel.
    static engine::Vector3 SunDirection();

    static constexpr float kNearPlane = 0.3f;
    static constexpr float kFarPlane = 400.f;
    // Ground decals are drawn this much nearer the camera than they lie.
    static constexpr float kDecalLift = 0.03f;
    // What a kept-in-sight object carries is drawn this much farther: its
    // own stack never covers it, and stays in front of the ground below.
    static constexpr float kCarriedPush = 1.0f;
    static constexpr int kShadowMapSize = 1024;
    // An item that comes to rest in a stack or on a pallet squashes: this
    // much lower (and 0.6 of it wider) at the deepest, and back.
    static constexpr float kSquash = 0.4f;
    static constexpr float kSquashSeconds = 0.25f;

private:
    struct Instance {
        float position[3];
        float rotation[4];
        float scale[3];
        float color[4];
        float shift;
        float light[4];  // toward the object's own light, w 1; all 0: the sun's
    };
    static constexpr std::size_t kShapes = 8;  // every shape but None
    struct ShapeBatch {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        unsigned instanceBuffer = 0;
        std::size_t instanceCapacity = 0;
        int indexCount = 0;
        std::vector<Instance> opaque;
        std::vector<Instance> translucent;
    };
    // Per moving object, the look of its motion.
    struct Motion {
        const engine::GameObject* object = nullptr;
        engine::Vector3 last{};
        engine::Vector3 lastLocal{};
        float phase = 0.f;
        float walk = 0.f;
        double spinTime = 0.0;
        float pop = -1.f;  // seconds into a landing's squash; negative while none runs
        bool moving = false;
        bool seen = false;
    };
    struct Program {
        unsigned id = 0;
        int viewProjection = -1;
        int capsule = -1;
        int camera = -1;
        int light = -1;
        int lightViewProjection = -1;
        int shadowMap = -1;
    };

    void Collect(const engine::Engine& engine, const CameraPose& camera);
    void CollectObject(const engine::GameObject& object, const engine::Renderer& renderer, bool advance, float delta);
    void CollectSmoke(const engine::GameObject& object, double now);
    void FadeWhatHides(const CameraPose& camera);
    Motion& MotionOf(const engine::GameObject& object);
    void Add(engine::PrimitiveShape shape, const Instance& instance);
    void Upload(ShapeBatch& batch);
    void DrawBatch(const Program& program, ShapeBatch& batch, std::size_t shape, std::size_t first, std::size_t count);
    static void PointInstances(std::size_t firstInstance);

    Program lit_;
    Program shadow_;
    unsigned shadowFramebuffer_ = 0;
    unsigned shadowTexture_ = 0;
    std::array<ShapeBatch, kShapes> batches_;
    std::vector<Motion> motions_;  // few: models that walk, spin or sit under a holder
    std::vector<WorldLabel> labels_;
    std::vector<WorldImage> images_;
    std::vector<engine::Vector3> sighted_;  // points of kept-in-sight objects that must not be hidden
    std::vector<SightedFigure> figures_;
    engine::Vector3 focus_{};               // where the camera looks on the ground
    std::uint64_t lastFrame_ = ~std::uint64_t{0};
    std::size_t drawn_ = 0;
    Mat4 viewProjection_ = Mat4::Identity();
    Mat4 lightViewProjection_ = Mat4::Identity();
};

}  // namespace client
