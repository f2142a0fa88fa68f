#include "client/SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "client/PrimitiveMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace client {

namespace {

// Attribute slots: 0-2 per vertex, 3-6 per instance.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aStretch;
layout(location = 3) in vec3 iPosition;
layout(location = 4) in vec4 iRotation;
layout(location = 5) in vec3 iScale;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform bool uCapsule;
out vec3 vNormal;
out vec4 vColor;

vec3 Rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

void main() {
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
    vNormal = Rotate(iRotation, aNormal / normalScale);
    vColor = iColor;
    gl_Position = uViewProjection * vec4(iPosition + Rotate(iRotation, local), 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
out vec4 fragColor;

void main() {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    fragColor = vec4(vColor.rgb * (0.4 + 0.6 * diffuse), vColor.a);
}
)";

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

unsigned Link(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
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

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

SceneRenderer::SceneRenderer() {
    program_ = Link(kVertexShader, kFragmentShader);
    viewProjectionLocation_ = glGetUniformLocation(program_, "uViewProjection");
    capsuleLocation_ = glGetUniformLocation(program_, "uCapsule");
    lightLocation_ = glGetUniformLocation(program_, "uLightDirection");

    for (std::size_t shape = 0; shape < kShapes; ++shape) {
        ShapeBatch& batch = batches_[shape];
        const Mesh mesh = BuildPrimitive(static_cast<engine::PrimitiveShape>(shape));
        batch.indexCount = static_cast<int>(mesh.indices.size());
        glGenVertexArrays(1, &batch.vertexArray);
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);

        glGenBuffers(1, &batch.instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
        for (GLuint slot = 3; slot <= 6; ++slot) {
            glEnableVertexAttribArray(slot);
            glVertexAttribDivisor(slot, 1);
        }
        PointInstances(0);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
    for (ShapeBatch& batch : batches_) {
        glDeleteBuffers(1, &batch.instanceBuffer);
        glDeleteBuffers(1, &batch.indexBuffer);
        glDeleteBuffers(1, &batch.vertexBuffer);
        glDeleteVertexArrays(1, &batch.vertexArray);
    }
    glDeleteProgram(program_);
}

void SceneRenderer::PointInstances(std::size_t firstInstance) {
    const std::size_t base = firstInstance * sizeof(Instance);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, position)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, rotation)));
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, scale)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, color)));
}

void SceneRenderer::Collect(const engine::Engine& engine) {
    for (ShapeBatch& batch : batches_) {
        batch.opaque.clear();
        batch.translucent.clear();
    }
    drawn_ = 0;
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            const engine::Renderer* renderer = object->GetComponent<engine::Renderer>();
            if (!renderer || !renderer->IsActiveAndEnabled() || !renderer->Visible()) continue;
            const engine::Color color = renderer->GetColor();
            if (color.a <= 0.f) continue;
            const engine::Transform& t = object->transform();
            const engine::Vector3 p = t.Position();
            const engine::Quaternion q = t.Rotation().Normalized();
            const engine::Vector3 s = engine::Vector3::Scale(t.LossyScale(), renderer->Size());
            const Instance instance{{p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, {s.x, s.y, s.z},
                                    {color.r, color.g, color.b, color.a}};
            const auto shape = static_cast<std::size_t>(renderer->Shape());
            if (shape >= kShapes) continue;
            (color.a < 1.f ? batches_[shape].translucent : batches_[shape].opaque).push_back(instance);
            ++drawn_;
        }
    }
}

void SceneRenderer::Upload(ShapeBatch& batch) {
    const std::size_t count = batch.opaque.size() + batch.translucent.size();
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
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

void SceneRenderer::DrawBatch(ShapeBatch& batch, std::size_t shape, std::size_t first, std::size_t count) {
    if (count == 0) return;
    glBindVertexArray(batch.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    PointInstances(first);
    glUniform1i(capsuleLocation_, shape == static_cast<std::size_t>(engine::PrimitiveShape::Capsule) ? 1 : 0);
    glDrawElementsInstanced(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

void SceneRenderer::Draw(const engine::Engine& engine, const CameraPose& camera, int width, int height) {
    Collect(engine);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    viewProjection_ = PerspectiveMatrix(camera.fieldOfView, aspect, kNearPlane, kFarPlane) * ViewMatrix(camera);

    glViewport(0, 0, width, height);
    glClearColor(0.62f, 0.80f, 0.93f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from outside (PrimitiveMesh.h)
    glDisable(GL_BLEND);

    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, viewProjection_.m);
    // Sunlight from above, behind the usual camera and a little to the left.
    const engine::Vector3 light = (engine::Quaternion::Euler(50.f, 30.f, 0.f) * engine::Vector3::Forward()).Normalized();
    glUniform3f(lightLocation_, light.x, light.y, light.z);

    for (std::size_t shape = 0; shape < kShapes; ++shape) {
        Upload(batches_[shape]);
        DrawBatch(batches_[shape], shape, 0, batches_[shape].opaque.size());
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (std::size_t shape = 0; shape < kShapes; ++shape) {
        ShapeBatch& batch = batches_[shape];
        DrawBatch(batch, shape, batch.opaque.size(), batch.translucent.size());
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace client
