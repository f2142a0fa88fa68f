/*
 * Draws one frame of the running scenes with instanced OpenGL primitives, in a shadow pass from
 * the sun and then a lit pass from the camera. Draw() drives it: Collect() walks the active
 * objects and sorts what they show into opaque and translucent instances per primitive shape,
 * Upload() copies these lists to the GPU, and DrawBatch() draws a range of them. Collecting also
 * leaves labels, images and figures beside the instances, and motions_ carries walking, spinning
 * and landing from frame to frame. A GL context must be current from construction to destruction.
 */
#include "client/SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>
#include <string>

#include "client/PrimitiveMesh.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace client {

namespace {

// ---- shaders ---------------------------------------------------------------

// Attribute slots: 0-2 per vertex, 3-8 per instance. The shadow pass shares
// the placement and leaves out the shift, which only moves depth as the
// camera sees it, and the own light.
constexpr const char* kPlacement = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aStretch;
layout(location = 3) in vec3 iPosition;
layout(location = 4) in vec4 iRotation;
layout(location = 5) in vec3 iScale;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iShift;
layout(location = 8) in vec4 iLight;
uniform bool uCapsule;

vec3 Rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

vec3 Place(out vec3 normal) {
    vec3 local = aPosition * iScale;
    vec3 normalScale = iScale;
    if (uCapsule) {
        // Round ends of the object's width, pulled apart to its height.
        float width = min(iScale.x, iScale.z);
        local.y = aPosition.y * width + 0.5 * iScale.y + aStretch * 0.5 * max(iScale.y - width, 0.0);
        normalScale.y = width;
    }
    // A flat axis (a plane of height 0) keeps its normal instead of dividing by zero.
    normalScale = mix(normalScale, vec3(1.0), lessThan(abs(normalScale), vec3(1e-6)));
    normal = Rotate(iRotation, aNormal / normalScale);
    return iPosition + Rotate(iRotation, local);
}
)";

// iShift is in scene units: positive moves the vertex away from the camera, negative towards it.
// vWorld keeps the unshifted place, so the shadow lookup in the fragment shader is not disturbed
// by the shift.
constexpr const char* kLitVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uCamera;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec4 vLight;

void main() {
    vec3 normal;
    vec3 world = Place(normal);
    vNormal = normal;
    vColor = iColor;
    vWorld = world;
    vLight = iLight;
    // Along the line of sight: the same pixels, only nearer or farther.
    vec3 drawn = world + normalize(world - uCamera) * iShift;
    gl_Position = uViewProjection * vec4(drawn, 1.0);
}
)";

// The lookup point is moved 0.04 along the normal and its depth eased by 0.001, so that a surface
// does not shade itself. Anything outside the shadow map counts as sunlit. The bands come from the
// two smoothsteps: with full sun a facing of 0.3 gives lit = 0.8 and a facing of 0.7 gives 1.0.
// The ambient light runs from a warm tone on faces turned down to a bluish one on faces turned up.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec4 vLight;
uniform vec3 uLight;
uniform mat4 uLightViewProjection;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Sunlit(vec3 n) {
    vec4 l = uLightViewProjection * vec4(vWorld + n * 0.04, 1.0);
    vec3 c = l.xyz / l.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    // One lookup: linear filtering compares the four nearest texels, which
    // softens the edge enough for the toon look at a fraction of the cost.
    return texture(uShadowMap, vec3(c.xy, c.z - 0.001));
}

void main() {
    vec3 n = normalize(vNormal);
    // An object with a light of its own (w = 1: xyz points to it) is lit by
    // that light alone, so the sun's shadows do not fall on it.
    bool own = vLight.w > 0.5;
    float facing = dot(n, own ? normalize(vLight.xyz) : -uLight);
    // Toon bands: lit or not, with a brighter band facing the light.
    float lit = smoothstep(0.0, 0.12, facing) * (own ? 1.0 : Sunlit(n));
    lit *= 0.8 + 0.2 * smoothstep(0.5, 0.6, facing);
    vec3 ambient = mix(vec3(0.40, 0.38, 0.36), vec3(0.58, 0.62, 0.70), 0.5 + 0.5 * n.y);
    vec3 sun = vec3(1.0, 0.94, 0.82) * 0.62;
    fragColor = vec4(vColor.rgb * (ambient + sun * lit), vColor.a);
}
)";

// Uses the same Place() as the lit pass, so a shadow matches the drawn body, capsules included.
// The normal is computed and dropped because Place() has to fill it.
constexpr const char* kShadowVertex = R"(
uniform mat4 uViewProjection;
void main() {
    vec3 normal;
    gl_Position = uViewProjection * vec4(Place(normal), 1.0);
}
)";

// Writes no colour: the depth test stores the fragment's depth by itself, and that is all the
// shadow map needs.
constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The caller owns the shader it gets back. On failure nothing is left behind: the log is read
// first, since deleting the shader would lose it, and is cut to the buffer's 1024 bytes.
unsigned Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("scene shader does not compile: ") + log);
    }
    return shader;
}

// Returns a program the caller must delete, or throws with the GL log and nothing left allocated.
unsigned Link(const std::string& vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource.c_str());
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader exists by now and nobody else knows its name, so it has to go before
        // the exception travels on.
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program. From here
    // on the program is the one thing to clean up.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("scene shader does not link: ") + log);
    }
    return program;
}

// With a buffer bound to GL_ARRAY_BUFFER, GL reads the "pointer" of an attribute as a byte offset
// into that buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

constexpr float kDegrees = std::numbers::pi_v<float> / 180.f;
// Scene units walked per full stride (two steps).
constexpr float kStride = 1.4f;

engine::Vector3 Scaled(engine::Vector3 a, engine::Vector3 b) { return engine::Vector3::Scale(a, b); }

// The highest point of a renderer's drawing, in its object's space (for labels).
float ModelTop(const engine::Renderer& renderer) {
    // A renderer without parts is a single primitive standing on its origin, so its height is its
    // top; flat shapes and None have no height.
    if (renderer.Parts().empty()) {
        const bool flat = renderer.Shape() == engine::PrimitiveShape::Plane ||
                          renderer.Shape() == engine::PrimitiveShape::Quad ||
                          renderer.Shape() == engine::PrimitiveShape::None;
        return flat ? 0.f : renderer.Size().y;
    }
    // Starts at 0, so parts wholly below the origin do not pull the top under it. Part rotation,
    // swing and bob are ignored. A part at y 0.5 of height 0.8 in a renderer of size 2 gives 1.3 *
    // 2 = 2.6; callers still multiply by the object's own scale.
    float top = 0.f;
    for (const engine::RenderPart& part : renderer.Parts()) top = std::max(top, part.position.y + part.size.y);
    return top * renderer.Size().y;
}

// A toon material's light tweaks point from the object to its own light (the
// coin over the shop has its lamp): lit by it when they do, else by the sun (w 0).
std::array<float, 4> OwnLight(const engine::Renderer& renderer) {
    // The vector is taken in world axes, because the fragment shader compares it with the world
    // normal. Its length does not matter there, as the shader normalises it; w is just the switch
    // between own light and sun.
    const engine::Material& material = renderer.GetMaterial();
    if (!material.HasProperty("_LightTweakX")) return {0.f, 0.f, 0.f, 0.f};
    const engine::Vector3 toward{material.GetFloat("_LightTweakX"), material.GetFloat("_LightTweakY"),
                                 material.GetFloat("_LightTweakZ")};
    if (toward.SqrMagnitude() < 1e-8f) return {0.f, 0.f, 0.f, 0.f};  // standing on its light: no way to face it
    return {toward.x, toward.y, toward.z, 1.f};
}

// Looks at the ancestors and not at the object itself, so a kept-in-sight figure is not "carried"
// unless it hangs under another one.
bool CarriedBySighted(const engine::GameObject& object) {
    for (const engine::Transform* t = object.transform().Parent(); t; t = t->Parent()) {
        const engine::Renderer* r = t->gameObject().GetComponent<engine::Renderer>();
        if (r && r->KeepInSight()) return true;
    }
    return false;
}

// Whether the segment from `from` to `to` passes through the instance's box
// (solids stand on their origin), shrunk a little so that grazing a corner
// does not count.
bool Hides(const float position[3], const float rotation[4], const float scale[3], engine::Vector3 from,
           engine::Vector3 to) {
    // Both ends are taken into the box's own axes, where the box is aligned and each axis can be
    // clipped by itself. The scale is left out of the transform and goes into the bounds instead.
    const engine::Quaternion q{rotation[0], rotation[1], rotation[2], rotation[3]};
    const engine::Quaternion inverse = q.Inverse();
    const engine::Vector3 origin{position[0], position[1], position[2]};
    const engine::Vector3 a = inverse * (from - origin), b = inverse * (to - origin);
    // The footprint is centred on the origin and the height starts there: a scale of 2 by 3 by 2
    // gives x and z from -0.9 to 0.9 and y from 0.15 to 2.85.
    const float low[3] = {-0.45f * scale[0], 0.05f * scale[1], -0.45f * scale[2]};
    const float high[3] = {0.45f * scale[0], 0.95f * scale[1], 0.45f * scale[2]};
    const float start[3] = {a.x, a.y, a.z}, along[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    // The part of the segment still inside, as shares of its length; starting with 0 to 1 keeps
    // boxes beyond either end from counting.
    float enter = 0.f, leave = 1.f;
    for (int i = 0; i < 3; ++i) {
        // Running parallel to this pair of faces, the segment is between them for its whole length
        // or not at all, and the division below would blow up.
        if (std::abs(along[i]) < 1e-6f) {
            if (start[i] < low[i] || start[i] > high[i]) return false;
            continue;
        }
        // Shares at which the segment crosses the two faces. From x = -3 to 3 with bounds of -0.9
        // and 0.9 this gives 2.1 / 6 = 0.35 and 3.9 / 6 = 0.65. Travelling the other way yields
        // them in reverse, hence the swap.
        float t0 = (low[i] - start[i]) / along[i], t1 = (high[i] - start[i]) / along[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // It has left one pair of faces before entering another, so there is no point inside all
        // three.
        if (enter > leave) return false;
    }
    return true;
}

// Scatters neighbouring inputs over all 32 bits, so that puffs born one after another do not drift
// in neighbouring directions. The result depends on the input alone, which lets a path be worked
// out afresh each frame without storing it.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

// Order of the opaque shapes in the lit pass. A shape missing here would still cast its shadow but
// not be drawn solid, so a new primitive must be added to this list too.
constexpr std::size_t kLitOrder[] = {
    static_cast<std::size_t>(engine::PrimitiveShape::Cube),  static_cast<std::size_t>(engine::PrimitiveShape::Sphere),
    static_cast<std::size_t>(engine::PrimitiveShape::Cylinder), static_cast<std::size_t>(engine::PrimitiveShape::Capsule),
    static_cast<std::size_t>(engine::PrimitiveShape::Cone),  static_cast<std::size_t>(engine::PrimitiveShape::Wedge),
    static_cast<std::size_t>(engine::PrimitiveShape::Quad),  static_cast<std::size_t>(engine::PrimitiveShape::Plane)};

// ---- set-up -----------------------------------------------------------------

SceneRenderer::SceneRenderer() {
    // "#version" has to come first in a shader, so it is put in front of the shared placement
    // code; the two fragment sources carry their own.
    const std::string header = "#version 330 core\n";
    lit_.id = Link(header + kPlacement + kLitVertex, kLitFragment);
    // A constructor that throws gets no destructor call, so each failure from here on has to
    // delete by hand what was already made.
    try {
        shadow_.id = Link(header + kPlacement + kShadowVertex, kShadowFragment);
    } catch (...) {
        glDeleteProgram(lit_.id);
        throw;
    }
    // The shadow program lacks several of these uniforms; GL then answers -1, and setting location
    // -1 does nothing.
    for (Program* p : {&lit_, &shadow_}) {
        p->viewProjection = glGetUniformLocation(p->id, "uViewProjection");
        p->capsule = glGetUniformLocation(p->id, "uCapsule");
        p->camera = glGetUniformLocation(p->id, "uCamera");
        p->light = glGetUniformLocation(p->id, "uLight");
        p->lightViewProjection = glGetUniformLocation(p->id, "uLightViewProjection");
        p->shadowMap = glGetUniformLocation(p->id, "uShadowMap");
    }

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Only the storage is reserved here; the depths come from the shadow pass of each Draw().
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes the texture a comparison sampler, as sampler2DShadow in the lit shader requires: a
    // lookup yields 1 where the given depth is no farther than the stored one, and linear
    // filtering blends four such answers.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so drawing to and reading from one is switched off; otherwise
    // the framebuffer can count as incomplete. The setting belongs to the framebuffer and holds
    // for later frames.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // Has to be asked while the framebuffer is still bound.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &shadowFramebuffer_);
        glDeleteTextures(1, &shadowTexture_);
        glDeleteProgram(shadow_.id);
        glDeleteProgram(lit_.id);
        throw std::runtime_error("no depth framebuffer for the sun's shadows");
    }

    // The batch index is the numeric value of PrimitiveShape, the same index that Add() and Draw()
    // use.
    for (std::size_t shape = 0; shape < kShapes; ++shape) {
        ShapeBatch& batch = batches_[shape];
        const Mesh mesh = BuildPrimitive(static_cast<engine::PrimitiveShape>(shape), MeshDetail::LowPoly);
        batch.indexCount = static_cast<int>(mesh.indices.size());
        glGenVertexArrays(1, &batch.vertexArray);
        // The vertex array is bound first because it records the attribute set-up and the index
        // buffer binding that follow; DrawBatch() then has less to bind.
        glBindVertexArray(batch.vertexArray);

        glGenBuffers(1, &batch.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, batch.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, stretch)));

        glGenBuffers(1, &batch.indexBuffer);
        // This binding is stored in the vertex array itself, so it must happen while that one is
        // bound and must not be undone before it is released.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);

        glGenBuffers(1, &batch.instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
        // A divisor of 1 moves these slots on once per instance instead of once per vertex.
        for (GLuint slot = 3; slot <= 8; ++slot) {
            glEnableVertexAttribArray(slot);
            glVertexAttribDivisor(slot, 1);
        }
        // Notes the layout while the vertex array and the instance buffer are bound. The buffer
        // has no storage yet; Upload() gives it some when the first instances arrive.
        PointInstances(0);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Needs the context the objects were made in to be current.
SceneRenderer::~SceneRenderer() {
    for (ShapeBatch& batch : batches_) {
        glDeleteBuffers(1, &batch.instanceBuffer);
        glDeleteBuffers(1, &batch.indexBuffer);
        glDeleteBuffers(1, &batch.vertexBuffer);
        glDeleteVertexArrays(1, &batch.vertexArray);
    }
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteProgram(shadow_.id);
    glDeleteProgram(lit_.id);
}

// The way the light travels, from the sun to the ground, which is why the lit shader negates it.
// Draw() repeats these angles for the shadow camera; both must change together or the shadows will
// not agree with the shading.
engine::Vector3 SceneRenderer::SunDirection() {
    // High in the sky behind the usual camera, a little to its right: shadows
    // fall away from the viewer and to the left, where they read as shadows.
    return (engine::Quaternion::Euler(55.f, -35.f, 0.f) * engine::Vector3::Forward()).Normalized();
}

// Points the per-instance slots at a run starting at `firstInstance`, which is how the translucent
// half of a buffer is drawn: with 10 opaque instances it starts 10 * sizeof(Instance) bytes in.
// The batch's vertex array and instance buffer must be bound, as GL ties the offsets to whatever
// is bound at the call.
void SceneRenderer::PointInstances(std::size_t firstInstance) {
    const std::size_t base = firstInstance * sizeof(Instance);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, position)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, rotation)));
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, scale)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, color)));
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, shift)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, light)));
}

// ---- collecting instances -----------------------------------------------------

void SceneRenderer::Add(engine::PrimitiveShape shape, const Instance& instance) {
    const auto index = static_cast<std::size_t>(shape);
    // Shapes without a batch are dropped silently. The rest is split by alpha, since translucent
    // instances cast no shadow and are blended after the solid ones.
    if (index >= kShapes) return;
    (instance.color[3] < 1.f ? batches_[index].translucent : batches_[index].opaque).push_back(instance);
}

// Finds or creates an object's entry and marks it seen, without which Collect() would erase it at
// the end of the frame. The reference holds only until the next new entry, as the vector may move.
SceneRenderer::Motion& SceneRenderer::MotionOf(const engine::GameObject& object) {
    for (Motion& m : motions_) {
        if (m.object != &object) continue;
        m.seen = true;
        return m;
    }
    // Entries of objects gone are dropped each frame but the storage stays,
    // so goods coming and going from their pools allocate nothing here.
    Motion& m = motions_.emplace_back();
    m.object = &object;
    // Starting from where the object is now, its first frame measures no movement; starting from
    // zero would look like a leap.
    m.last = object.transform().Position();
    m.lastLocal = object.transform().LocalPosition();
    m.seen = true;
    return m;
}

// Turns one visible renderer into instances, plus its label and sight points. A renderer without
// parts becomes one instance; one with parts gets either the landing squash or the walk and spin,
// then one instance per part. `advance` is false when the same engine frame is drawn again, so
// motion does not run ahead of the game.
void SceneRenderer::CollectObject(const engine::GameObject& object, const engine::Renderer& renderer, bool advance,
                                  float delta) {
    const engine::Transform& t = object.transform();
    const engine::Vector3 p = t.Position();
    const engine::Quaternion q = t.Rotation().Normalized();
    const engine::Vector3 lossy = t.LossyScale();
    // Shrunk to nothing (a bought pad, a building before it rises): nothing
    // shows, its label neither.
    if (std::abs(lossy.x) < 1e-4f || std::abs(lossy.y) < 1e-4f || std::abs(lossy.z) < 1e-4f) return;

    // Comes before the tint check below, so an object with a fully transparent tint still shows
    // its label and can still be kept in sight.
    if (!renderer.Label().empty()) {
        const engine::Vector3 top = p + engine::Vector3::Up() * (ModelTop(renderer) * lossy.y);
        labels_.push_back({top, renderer.Label(), renderer.LabelColor(), true});
    }
    if (renderer.KeepInSight()) {
        // Knees, chest and head: a wall that hides any of them gives way.
        const float top = ModelTop(renderer) * lossy.y;
        // For a figure 1.8 high these are the heights 0.54, 1.08 and 1.62. FadeWhatHides() later
        // draws a line from the camera to each.
        for (float share : {0.3f, 0.6f, 0.9f}) sighted_.push_back(p + engine::Vector3::Up() * (share * top));
        figures_.push_back({p, p + engine::Vector3::Up() * top});
    }

    const engine::Color tint = renderer.GetColor();
    if (tint.a <= 0.f) return;
    // The minus sign draws decals towards the camera so that they win over the surface they lie
    // on; being a decal takes precedence over being carried. A shift other than 0 also exempts the
    // instance from fading in FadeWhatHides().
    const float shift = renderer.Decal() ? -kDecalLift : CarriedBySighted(object) ? kCarriedPush : 0.f;
    const std::array<float, 4> light = OwnLight(renderer);
    const float* l = light.data();
    const auto& parts = renderer.Parts();
    if (parts.empty()) {
        if (renderer.Shape() == engine::PrimitiveShape::None) return;
        const engine::Vector3 s = Scaled(lossy, renderer.Size());
        Add(renderer.Shape(), {{p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, {s.x, s.y, s.z},
                               {tint.r, tint.g, tint.b, tint.a}, shift, {l[0], l[1], l[2], l[3]}});
        ++drawn_;
        return;
    }

    // One moving part is enough to put the whole object on the walking and spinning path, and so
    // to leave it out of the landing squash.
    bool walks = renderer.Bob() > 0.f, spins = false;
    for (const engine::RenderPart& part : parts) {
        walks = walks || part.swing != 0.f;
        spins = spins || part.spin != 0.f;
    }
    float swingPhase = 0.f, walkAmount = 0.f, bob = 0.f;
    engine::Vector3 squash = engine::Vector3::One();
    double spinTime = 0.0;
    // Goods sit under a holder (a stack's start point, a shelf's slot, a
    // pallet); coming to rest there after moving is a landing: the item
    // squashes down and spreads, and springs back.
    const engine::Transform* holder = t.Parent();
    if (!walks && !spins && holder) {
        Motion& m = MotionOf(object);
        if (advance) {
            // Compared in the holder's space: goods riding on a walking farmer are at rest there,
            // and only hopping between places counts as moving.
            const bool moving = (t.LocalPosition() - m.lastLocal).SqrMagnitude() > 1e-8f;
            // `pop` is the time since landing, and below 0 no squash is playing. The change from
            // moving to still starts it at 0, and it goes back to -1 once kSquashSeconds have
            // passed.
            if (m.moving && !moving) m.pop = 0.f;
            else if (m.pop >= 0.f) m.pop += delta;
            if (m.pop > kSquashSeconds) m.pop = -1.f;
            m.moving = moving;
            m.lastLocal = t.LocalPosition();
        }
        if (m.pop >= 0.f) {
            // Half a sine wave: 0 at landing, kSquash halfway, 0 again at the end. At its peak the
            // height is 1 - kSquash and the width 1 + 0.6 * kSquash, so the item flattens and
            // spreads without a jump at either end.
            const float s = kSquash * std::sin(std::numbers::pi_v<float> * m.pop / kSquashSeconds);
            squash = {1.f + 0.6f * s, 1.f - s, 1.f + 0.6f * s};
        }
    }
    if (walks || spins) {
        Motion& m = MotionOf(object);
        // A paused frame has a delta of 0, which would divide by zero in the speed.
        if (advance && delta > 0.f) {
            engine::Vector3 moved = p - m.last;
            // Being lifted or dropped is not walking.
            moved.y = 0.f;
            const float speed = moved.Magnitude() / delta;
            // A jump (a warp, a respawn) is not a step.
            const float target = speed < 20.f ? std::clamp(speed / 3.f, 0.f, 1.f) : 0.f;
            // Eases the strength of the stride in and out: at 60 frames a second it closes a fifth
            // of the gap per frame. The cap at 1 keeps a long frame from overshooting. Full
            // strength is reached at 3 units a second.
            m.walk += (target - m.walk) * std::min(1.f, delta * 12.f);
            // The phase follows distance and not time, so feet do not slide: 0.7 units of ground
            // are half a stride and turn it by pi. Wrapping at a full turn keeps it precise.
            if (speed < 20.f) m.phase = std::fmod(m.phase + moved.Magnitude() * 2.f * std::numbers::pi_v<float> / kStride,
                                                  2.f * std::numbers::pi_v<float>);
            // Parts spin only while the object's Animation plays; otherwise spinTime stands still
            // and they stop where they are. It wraps at 3600 seconds, which goes unseen for speeds
            // that are multiples of 0.1 degrees a second, since those make whole turns in that
            // time.
            const engine::Animation* animation = object.GetComponent<engine::Animation>();
            if (spins && animation && animation->IsActiveAndEnabled() && animation->IsPlaying())
                m.spinTime = std::fmod(m.spinTime + delta, 3600.0);
        }
        // Also updated when the delta is 0, so a move made during a pause is not taken for a huge
        // step afterwards.
        m.last = p;
        swingPhase = m.phase;
        walkAmount = m.walk;
        spinTime = m.spinTime;
        // The absolute value gives two rises per stride, one for each step, and walkAmount
        // flattens them as the object comes to a halt.
        bob = renderer.Bob() * walkAmount * std::abs(std::sin(swingPhase));
    }

    // The squash is part of the scale for both the places and the sizes of the parts, so they stay
    // joined while the item flattens.
    const engine::Vector3 modelScale = Scaled(Scaled(lossy, renderer.Size()), squash);
    for (const engine::RenderPart& part : parts) {
        if (part.shape == engine::PrimitiveShape::None) continue;
        engine::Quaternion local = part.rotation;
        // Multiplied on the right, so a part turns about its own x axis. A swing of 30 at half
        // walking strength reaches 15 degrees at the top of the wave; parts with opposite signs
        // move against each other.
        if (part.swing != 0.f)
            local = local * engine::Quaternion::Euler(part.swing * walkAmount * std::sin(swingPhase), 0.f, 0.f);
        // Wrapped in double before becoming a float, because a large angle in a float would make
        // the spin jerk.
        if (part.spin != 0.f)
            local = local * engine::Quaternion::Euler(0.f, 0.f, static_cast<float>(std::fmod(part.spin * spinTime, 360.0)));
        // Places are scaled in the model's axes and only then turned with the object. The bob is
        // added before that turn and follows the object's scale, but not Size() or the squash.
        engine::Vector3 offset = Scaled(modelScale, part.position);
        offset.y += bob * lossy.y;
        const engine::Vector3 wp = p + q * offset;
        const engine::Quaternion wq = (q * local).Normalized();
        // The size applies along the part's own axes, before its rotation, so a turned part under
        // an uneven scale is stretched but not skewed.
        const engine::Vector3 s = Scaled(modelScale, part.size);
        // Tint and part colour multiply, alpha included, so a single glassy part goes to the
        // translucent list while the rest of its model stays solid.
        const engine::Color c{part.color.r * tint.r, part.color.g * tint.g, part.color.b * tint.b,
                              part.color.a * tint.a};
        Add(part.shape, {{wp.x, wp.y, wp.z}, {wq.x, wq.y, wq.z, wq.w}, {s.x, s.y, s.z}, {c.r, c.g, c.b, c.a}, shift,
                         {l[0], l[1], l[2], l[3]}});
    }
    // Counts objects, not instances: a model of ten parts adds one.
    ++drawn_;
}

// Puffs rise, grow and fade over their lifetime; each drifts its own way,
// keyed by when it was born so that a puff keeps its path as others leave.
void SceneRenderer::CollectSmoke(const engine::GameObject& object, double now) {
    // The lifetime check guards the division below. Collect() asks for smoke on every active
    // object, so one with no visible renderer can still smoke.
    const engine::ParticleSystem* smoke = object.GetComponent<engine::ParticleSystem>();
    if (!smoke || !smoke->IsActiveAndEnabled() || smoke->Ages().empty() || smoke->Lifetime() <= 0.f) return;
    const engine::Vector3 p = object.transform().Position();
    // An emitter scaled wide (dust round a building's foot) spreads its puffs as far.
    const engine::Vector3 lossy = object.transform().LossyScale();
    // At least 1, so small emitters keep the normal drift. A scale of 4 by 4 gives a spread of 4,
    // and its puffs go from 0.6 * 4 = 2.4 units out to 3.8 at the end of their life.
    const float spread = std::max(1.f, 0.5f * (std::abs(lossy.x) + std::abs(lossy.z)));
    std::uint32_t index = 0;
    for (float age : smoke->Ages()) {
        const float life = std::clamp(age / smoke->Lifetime(), 0.f, 1.f);
        // The time of birth in steps of 1/120 second. Time and age grow together, so the
        // difference stays put while a puff lives, and rounding absorbs the small float noise.
        const auto born = static_cast<std::uint32_t>(std::llround((now - age) * 120.0));
        const std::uint32_t h = Hash(born * 31u + index++ % 4u);
        // The low 16 bits of the hash become a direction on the full circle.
        const float angle = static_cast<float>(h & 0xffffu) / 65535.f * 2.f * std::numbers::pi_v<float>;
        // A wide one blows its puffs out from a ring round the foot of what it stands at.
        const float drift = 0.35f * life * spread + (spread > 1.f ? 0.6f * spread : 0.f);
        // Grows from 0.25 to 0.7 units across. Half of it is taken off the height below because a
        // sphere stands on its origin, so it is the puff's centre that climbs 1.6 units.
        const float size = 0.25f + 0.45f * life;
        const engine::Vector3 at{p.x + std::cos(angle) * drift, p.y + 1.6f * life - 0.5f * size,
                                 p.z + std::sin(angle) * drift};
        // From light grey to a little darker, while alpha falls from 0.6 to 0. Being below 1, it
        // sends puffs to the translucent list, where they cast no shadow.
        const float grey = 0.82f + 0.1f * (1.f - life);
        Add(engine::PrimitiveShape::Sphere,
            {{at.x, at.y, at.z}, {0.f, 0.f, 0.f, 1.f}, {size, size, size}, {grey, grey, grey, 0.6f * (1.f - life)}, 0.f,
             {0.f, 0.f, 0.f, 0.f}});
    }
}

// Rebuilds everything the frame shows. Clearing the lists keeps their storage, so a steady scene
// soon stops allocating.
void SceneRenderer::Collect(const engine::Engine& engine, const CameraPose& camera) {
    for (ShapeBatch& batch : batches_) {
        batch.opaque.clear();
        batch.translucent.clear();
    }
    labels_.clear();
    images_.clear();
    sighted_.clear();
    figures_.clear();
    drawn_ = 0;
    // Has to be set before the walk, as world texts are hidden by their distance from it; Draw()
    // centres the shadow box on it afterwards.
    focus_ = GroundFocus(camera);
    // Drawing twice within one engine frame must not move the animations twice.
    const bool advance = engine.FrameCount() != lastFrame_;
    lastFrame_ = engine.FrameCount();
    // Whatever is not marked again during the walk is erased after it.
    for (Motion& m : motions_) m.seen = false;

    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->ActiveInHierarchy()) continue;
            if (const engine::Renderer* r = object->GetComponent<engine::Renderer>(); r && r->IsActiveAndEnabled()) {
                if (r->Visible()) {
                    CollectObject(*object, *r, advance, engine.DeltaTime());
                } else {
                    // Hidden for a moment, an object keeps how it was moving.
                    for (Motion& m : motions_) m.seen = m.seen || m.object == object.get();
                }
            }
            CollectSmoke(*object, engine.Time());
            if (const engine::Image* image = object->GetComponent<engine::Image>();
                image && image->InWorld() && image->IsActiveAndEnabled())
                images_.push_back({object->transform().Position(), image->Sprite(), image->Color(), image->FillAmount(),
                                   image->WorldSize()});
            const engine::Text* text = object->GetComponent<engine::Text>();
            // Leaving the loop's turn here is harmless only while text is the last thing looked
            // at; new work per object belongs above this line.
            if (!text || !text->InWorld() || text->text().empty() || !text->IsActiveAndEnabled()) continue;
            const engine::Vector3 at = object->transform().Position();
            // Measured along the ground, so a sign's height does not make it seem farther away. A
            // ShowWithin of 0 shows the text at any distance.
            engine::Vector3 away = at - focus_;
            away.y = 0.f;
            if (text->ShowWithin() > 0.f && away.Magnitude() > text->ShowWithin()) continue;
            labels_.push_back({at, text->text(), engine::Color::White(), false});
        }
    }
    // Objects gone since the last frame (destroyed, deactivated) drop their motion.
    std::erase_if(motions_, [](const Motion& m) { return !m.seen; });
    // Runs last because it needs the sight points and opaque instances of the whole scene,
    // whatever order the objects came in.
    FadeWhatHides(camera);
}

// Whatever stands between the camera and a kept-in-sight object (a wall, a
// building it walked behind) is drawn see-through, so the player never loses
// the farmer behind the scenery.
void SceneRenderer::FadeWhatHides(const CameraPose& camera) {
    if (sighted_.empty()) return;
    // The sight line stops short of the object: its own parts, and what it
    // stands right at (the shelf it stocks), stay solid.
    constexpr float kClearance = 1.2f;
    // Shortens the sight lines in place, so sighted_ no longer holds the body points afterwards.
    // From 12 units away a target moves 1.2 towards the camera. A nearer one than the clearance
    // becomes the camera's own position, which also avoids dividing by a length of 0.
    for (engine::Vector3& target : sighted_) {
        const engine::Vector3 back = camera.position - target;
        const float length = back.Magnitude();
        target = length > kClearance ? target + back * (kClearance / length) : camera.position;
    }
    for (std::size_t shape = 0; shape < kShapes; ++shape) {
        // Flat shapes, the ground above all, are never faded.
        if (shape == static_cast<std::size_t>(engine::PrimitiveShape::Plane) ||
            shape == static_cast<std::size_t>(engine::PrimitiveShape::Quad))
            continue;
        ShapeBatch& batch = batches_[shape];
        // Packs the remaining solids towards the front as it goes. `kept` never passes `i`, so
        // nothing unread is overwritten, and the order is preserved.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < batch.opaque.size(); ++i) {
            Instance instance = batch.opaque[i];
            bool hides = false;
            // Shifted instances, decals and carried goods, stay as they are.
            if (instance.shift == 0.f) {
                for (const engine::Vector3& target : sighted_)
                    hides = hides || Hides(instance.position, instance.rotation, instance.scale, camera.position, target);
            }
            if (hides) {
                // Moving to the translucent list also takes the instance out of the shadow pass,
                // so a faded wall casts no shadow while it is see-through.
                instance.color[3] = 0.3f;
                batch.translucent.push_back(instance);
            } else {
                batch.opaque[kept++] = instance;
            }
        }
        batch.opaque.resize(kept);
    }
}

// Lays the opaque instances out first and the translucent ones right behind them; Draw() counts on
// this when it starts the second run at opaque.size().
void SceneRenderer::Upload(ShapeBatch& batch) {
    const std::size_t count = batch.opaque.size() + batch.translucent.size();
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    // Grows with room to spare so that a slowly filling level does not reallocate each frame: 10
    // instances reserve 64, and 100 reserve 200. The old contents are dropped, which is fine as
    // both lists are written in full below.
    if (count > batch.instanceCapacity) {
        batch.instanceCapacity = count < 64 ? 64 : count * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instanceCapacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch.opaque.size() * sizeof(Instance)),
                    batch.opaque.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(batch.opaque.size() * sizeof(Instance)),
                    static_cast<GLsizeiptr>(batch.translucent.size() * sizeof(Instance)), batch.translucent.data());
}

// Draws `count` instances from `first` on. `program` must already be in use, since glUniform1i
// sets the uniform of the current program.
void SceneRenderer::DrawBatch(const Program& program, ShapeBatch& batch, std::size_t shape, std::size_t first,
                              std::size_t count) {
    if (count == 0 || batch.indexCount == 0) return;
    glBindVertexArray(batch.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    // Repeated for each draw because the vertex array still holds the start of the last run drawn
    // from it.
    PointInstances(first);
    glUniform1i(program.capsule, shape == static_cast<std::size_t>(engine::PrimitiveShape::Capsule) ? 1 : 0);
    glDrawElementsInstanced(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

// The order is fixed: collecting may still move instances between lists, so uploading comes after
// it, and the shadow map must be finished before the lit pass reads it.
void SceneRenderer::Draw(const engine::Engine& engine, const CameraPose& camera, int width, int height) {
    Collect(engine, camera);
    // A minimised window can have a height of 0.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    viewProjection_ = PerspectiveMatrix(camera.fieldOfView, aspect, kNearPlane, kFarPlane) * ViewMatrix(camera);
    for (ShapeBatch& batch : batches_) Upload(batch);

    // ---- the shadow pass: the sun's depth over the part of the level in view.
    // The box follows the camera's focus in whole shadow texels, so shadow
    // edges stay put while the camera trails the player.
    // A camera pulled far back (a window held upright) sees more ground: the box grows with it.
    const float reach = std::max(30.f, (camera.position - focus_).Magnitude()), depth = 80.f * reach / 30.f;
    const engine::Vector3 sun = SunDirection();
    const engine::Quaternion sunRotation = engine::Quaternion::Euler(55.f, -35.f, 0.f);
    const float texel = 2.f * reach / static_cast<float>(kShadowMapSize);
    // Snapping is done in the sun's axes, where x and y run along the texel rows. The z axis is
    // the viewing direction and does not shift the texel grid, so it stays unrounded.
    const engine::Quaternion toSun = sunRotation.Inverse();
    engine::Vector3 centre = toSun * focus_;
    centre.x = std::round(centre.x / texel) * texel;
    centre.y = std::round(centre.y / texel) * texel;
    // Half the depth back towards the sun puts the focus in the middle of the box, with room for
    // casters before and behind it.
    const engine::Vector3 eye = sunRotation * centre - sun * (0.5f * depth);
    lightViewProjection_ = OrthographicMatrix(reach, reach, 0.f, depth) * ViewMatrix({eye, sunRotation, 0.f});

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Must precede nothing but drawing and clearing that touch depth: with the mask off, neither
    // would write any.
    glDepthMask(GL_TRUE);
    // Both sides of a surface cast here, so thin shapes such as quads throw a shadow whichever way
    // they face.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Pushes the stored depths slightly away from the sun, more on steep slopes, so that lit
    // surfaces do not come out speckled with their own shadow. It is switched off again before the
    // lit pass, whose depths must be exact.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    glUseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.viewProjection, 1, GL_FALSE, lightViewProjection_.m);
    for (std::size_t shape = 0; shape < kShapes; ++shape) {
        // The ground receives shadows; it casts none worth a pass.
        if (shape == static_cast<std::size_t>(engine::PrimitiveShape::Plane)) continue;
        // Only the opaque run: smoke, glassy parts and faded walls leave no shadow.
        DrawBatch(shadow_, batches_[shape], shape, 0, batches_[shape].opaque.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // ---- the lit pass.
    glViewport(0, 0, width, height);
    glClearColor(0.62f, 0.80f, 0.93f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from outside (PrimitiveMesh.h)

    glUseProgram(lit_.id);
    glUniformMatrix4fv(lit_.viewProjection, 1, GL_FALSE, viewProjection_.m);
    glUniformMatrix4fv(lit_.lightViewProjection, 1, GL_FALSE, lightViewProjection_.m);
    glUniform3f(lit_.camera, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(lit_.light, sun.x, sun.y, sun.z);
    // The sampler is set to 0 below to match this texture unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(lit_.shadowMap, 0);

    // The ground last: what stands on it has filled the depth buffer, so
    // most of the ground's pixels are rejected before they are shaded.
    for (std::size_t shape : kLitOrder) DrawBatch(lit_, batches_[shape], shape, 0, batches_[shape].opaque.size());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so solid things still cover translucent ones, but these no longer
    // write depth. They are drawn shape by shape without sorting, and writing depth would let a
    // near one cut out those drawn after it.
    glDepthMask(GL_FALSE);
    for (std::size_t shape = 0; shape < kShapes; ++shape) {
        ShapeBatch& batch = batches_[shape];
        DrawBatch(lit_, batch, shape, batch.opaque.size(), batch.translucent.size());
    }
    // Depth writing is restored and the bindings released, so that whatever draws next does not
    // inherit them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace client
