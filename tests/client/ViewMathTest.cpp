#include <gtest/gtest.h>

#include "client/ViewMath.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"

using namespace engine;
using client::CameraPose;

namespace {

constexpr float kW = 800.f, kH = 400.f;

// The view stands on the right, so a point goes through it first and through the projection after.
client::Mat4 ViewProjection(const CameraPose& pose, float nearPlane = 0.1f, float farPlane = 100.f) {
    return client::PerspectiveMatrix(pose.fieldOfView, kW / kH, nearPlane, farPlane) * client::ViewMatrix(pose);
}

// Normalised depth of a world point, -1 at the near plane and +1 at the far one.
float Depth(const client::Mat4& vp, Vector3 p) {
    const float in[4] = {p.x, p.y, p.z, 1.f};
    float clip[4];
    vp.Transform(in, clip);
    // Clip space holds depth scaled by w, so only the quotient runs from -1 to +1.
    return clip[2] / clip[3];
}

}  // namespace

TEST(ViewMath, WorldPointsLandWhereTheCameraSeesThem) {
    struct Case {
        const char* what;
        CameraPose pose;
        Vector3 world;
        bool visible;
        Vector2 pixel;
    };
    // With a 90 degree field of view, a point as far up as it is ahead sits on
    // the top edge; sideways the aspect (2) stretches the view to twice that.
    const CameraPose ahead{{0.f, 0.f, -10.f}, Quaternion::Identity(), 90.f};
    const CameraPose turned{{0.f, 0.f, 0.f}, Quaternion::Euler(0.f, 90.f, 0.f), 90.f};  // looks along +x
    const CameraPose level1{{0.f, 14.f, -16.f}, Quaternion::Euler(50.f, 0.f, 0.f), 60.f};
    const Vector3 level1Forward = Quaternion::Euler(50.f, 0.f, 0.f) * Vector3::Forward();
    // For "right is right" the point is 10 ahead, where half the view is 10 high and 20 wide: 10 /
    // 20 is 0.5 of the way to the right edge, so x = 400 + 0.5 * 400 = 600.
    const Case cases[] = {
        {"straight ahead is the centre", ahead, {0.f, 0.f, 0.f}, true, {400.f, 200.f}},
        {"up is up", ahead, {0.f, 10.f, 0.f}, true, {400.f, 400.f}},
        {"right is right", ahead, {10.f, 0.f, 0.f}, true, {600.f, 200.f}},
        {"left and down", ahead, {-20.f, -5.f, 0.f}, true, {0.f, 100.f}},
        {"behind is not drawn", ahead, {0.f, 0.f, -20.f}, false, {}},
        {"turned right, +x is ahead", turned, {10.f, 0.f, 0.f}, true, {400.f, 200.f}},
        {"turned right, -z is to the right", turned, {10.f, 0.f, -10.f}, true, {600.f, 200.f}},
        {"a pitched camera looks down its forward", level1, level1.position + level1Forward * 20.f, true,
         {400.f, 200.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector2 pixel{-1.f, -1.f};
        const bool visible = client::Project(ViewProjection(c.pose), c.world, kW, kH, pixel);
        ASSERT_EQ(visible, c.visible);
        // A point behind the camera has no meaningful pixel, so its empty expected value is not
        // compared.
        if (!visible) continue;
        EXPECT_NEAR(pixel.x, c.pixel.x, 1e-2f);
        EXPECT_NEAR(pixel.y, c.pixel.y, 1e-2f);
    }

    // Level1's player spot, nearer the camera than the centre of view: below the middle.
    Vector2 player;
    // The spot is 14 below and 10 ahead of the camera, about 54 degrees down against a pitch of
    // 50, which puts it near y = 173.
    ASSERT_TRUE(client::Project(ViewProjection(level1), {0.f, 0.f, -6.f}, kW, kH, player));
    EXPECT_NEAR(player.x, 400.f, 1e-2f);
    EXPECT_GT(player.y, 0.f);
    EXPECT_LT(player.y, 200.f);
}

TEST(ViewMath, DepthSpansNearToFarAndGrowsAway) {
    const CameraPose pose{{1.f, 2.f, 3.f}, Quaternion::Euler(20.f, -35.f, 0.f), 60.f};
    const client::Mat4 vp = ViewProjection(pose, 0.5f, 50.f);
    const Vector3 forward = pose.rotation * Vector3::Forward();
    EXPECT_NEAR(Depth(vp, pose.position + forward * 0.5f), -1.f, 1e-4f);
    EXPECT_NEAR(Depth(vp, pose.position + forward * 50.f), 1.f, 1e-4f);
    // Starts at the near plane's depth. The growth is far from linear: with planes at 0.5 and 50,
    // a distance of 1 already gives about 0.01.
    float previous = -1.f;
    for (float d : {1.f, 2.f, 8.f, 30.f}) {
        const float depth = Depth(vp, pose.position + forward * d);
        EXPECT_GT(depth, previous) << "at " << d;
        previous = depth;
    }
}

TEST(ViewMath, MatricesCompose) {
    const CameraPose pose{{3.f, -1.f, 2.f}, Quaternion::Euler(10.f, 70.f, 5.f), 45.f};
    const client::Mat4 view = client::ViewMatrix(pose);
    // Exact equality is fair here, as multiplying by ones and zeros rounds nothing.
    EXPECT_EQ((client::Mat4::Identity() * view).m[13], view.m[13]);
    // The view undoes the camera: its own position goes to the origin, a point
    // one unit along its forward to (0, 0, 1).
    const Vector3 forward = pose.rotation * Vector3::Forward();
    for (const auto& [world, expected] : {std::pair{pose.position, Vector3{0.f, 0.f, 0.f}},
                                          std::pair{pose.position + forward, Vector3{0.f, 0.f, 1.f}}}) {
        const float in[4] = {world.x, world.y, world.z, 1.f};
        float out[4];
        view.Transform(in, out);
        EXPECT_NEAR(out[0], expected.x, 1e-5f);
        EXPECT_NEAR(out[1], expected.y, 1e-5f);
        EXPECT_NEAR(out[2], expected.z, 1e-5f);
        // The view only turns and moves, so w stays 1 and no divide is needed.
        EXPECT_NEAR(out[3], 1.f, 1e-6f);
    }
}

TEST(ViewMath, TheMainCameraGivesThePose) {
    Engine engine;
    Scene& scene = engine.CreateScene("Level", 1);
    GameObject& rig = scene.CreateObject("Rig");
    GameObject& lens = scene.CreateObject("Lens");
    lens.transform().SetParent(&rig.transform());
    rig.transform().SetPosition({0.f, 10.f, 0.f});
    rig.transform().SetEulerAngles({0.f, 90.f, 0.f});
    // The rig's quarter turn carries local +z to world +x, so -4 along z ends up at x = -4, and
    // the height of 10 comes from the rig.
    lens.transform().SetLocalPosition({0.f, 0.f, -4.f});
    Camera* camera = lens.AddComponent<Camera>();
    camera->SetFieldOfView(35.f);

    // The lens already carries 35 degrees at this point, so reading 60 shows that the fallback
    // pose was used.
    const CameraPose before = client::MainCameraPose(engine);
    EXPECT_FLOAT_EQ(before.fieldOfView, 60.f) << "no camera is enabled before the scene wakes";
    scene.Awaken();
    const CameraPose pose = client::MainCameraPose(engine);
    EXPECT_NEAR(pose.position.x, -4.f, 1e-4f) << "world position, through the parent's turn";
    EXPECT_NEAR(pose.position.y, 10.f, 1e-4f);
    EXPECT_NEAR(pose.position.z, 0.f, 1e-4f);
    // A quaternion and its negative are the same turn, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(Quaternion::Dot(pose.rotation, lens.transform().Rotation())), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(pose.fieldOfView, 35.f);
}

// A window held upright sees as much of the ground's width where the camera
// looks as a landscape one does: the points on a landscape window's side
// edges stay on a tall window's side edges; a wide window keeps its pose.
TEST(ViewMath, AWindowHeldUprightKeepsTheWidthOfTheGroundInView) {
    const CameraPose pose{{0.f, 21.5f, -24.f}, Quaternion::Euler(50.f, 0.f, 0.f), 50.f};
    const Vector3 focus = client::GroundFocus(pose);
    const auto edge = [](const CameraPose& p, float aspect, Vector3 world) {
        const client::Mat4 vp = client::PerspectiveMatrix(p.fieldOfView, aspect, 0.3f, 400.f) * client::ViewMatrix(p);
        Vector2 pixel;
        EXPECT_TRUE(client::Project(vp, world, aspect, 1.f, pixel));
        return pixel.x / aspect;  // 0 at the left edge, 1 at the right
    };
    // How far to the side the landscape window's right edge lies at the focus.
    float half = 1.f;
    while (edge(pose, client::kLandscapeAspect, focus + Vector3{half, 0.f, 0.f}) < 1.f) half += 0.01f;
    for (float aspect : {9.f / 16.f, 0.5f, 1.f}) {
        const CameraPose tall = client::KeepWidthInView(pose, aspect);
        EXPECT_NEAR(edge(tall, aspect, focus + Vector3{half, 0.f, 0.f}), 1.f, 0.01f) << aspect;
        EXPECT_NEAR(edge(tall, aspect, focus - Vector3{half, 0.f, 0.f}), 0.f, 0.01f) << aspect;
        EXPECT_NEAR((client::GroundFocus(tall) - focus).Magnitude(), 0.f, 1e-3f) << "it looks at the same place";
        EXPECT_GT((tall.position - focus).Magnitude(), (pose.position - focus).Magnitude()) << "from farther back";
    }
    for (float aspect : {16.f / 9.f, 2.4f}) {
        const CameraPose wide = client::KeepWidthInView(pose, aspect);
        EXPECT_EQ(wide.position.x, pose.position.x);
        EXPECT_EQ(wide.position.y, pose.position.y);
        EXPECT_EQ(wide.position.z, pose.position.z);
    }
}
