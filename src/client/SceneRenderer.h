// Draws the scene: every active, enabled and visible engine::Renderer of every
// loaded scene, as its primitive shape at its object's world position,
// rotation and lossy scale times the renderer's size, lit by one directional
// light and an ambient term.
//
//   client::SceneRenderer renderer;                 // needs a current GL 3.3 core context
//   renderer.Draw(engine, camera, width, height);   // each frame, into the bound framebuffer
//
// One instanced draw per shape (a second, blended one for translucent colours).
// The per-object data lives in buffers that only grow, so a frame after the
// first few allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/ViewMath.h"
#include "platform/scene/Renderer.h"

namespace engine {
class Engine;
}

namespace client {

class SceneRenderer {
public:
    // Throws std::runtime_error when the shaders do not build (no usable GL 3.3).
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw(const engine::Engine& engine, const CameraPose& camera, int width, int height);

    // Of the last Draw: how many objects were drawn, and world to clip.
    std::size_t DrawnObjects() const { return drawn_; }
    const Mat4& ViewProjection() const { return viewProjection_; }

    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarPlane = 1000.f;

private:
    struct Instance {
        float position[3];
        float rotation[4];
        float scale[3];
        float color[4];
    };
    static constexpr std::size_t kShapes = 6;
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

    void Collect(const engine::Engine& engine);
    void Upload(ShapeBatch& batch);
    void DrawBatch(ShapeBatch& batch, std::size_t shape, std::size_t first, std::size_t count);
    static void PointInstances(std::size_t firstInstance);

    unsigned program_ = 0;
    int viewProjectionLocation_ = -1;
    int capsuleLocation_ = -1;
    int lightLocation_ = -1;
    std::array<ShapeBatch, kShapes> batches_;
    std::size_t drawn_ = 0;
    Mat4 viewProjection_ = Mat4::Identity();
};

}  // namespace client
