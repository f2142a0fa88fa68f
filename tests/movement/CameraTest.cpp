/*
 * Steps an engine frame by frame and checks when and where the camera rig moves, under the
 * director that flies it to queued targets and under the follow camera that keeps it at an offset
 * from the player. The fixture logs the director's events with the engine's time, and the tests
 * compare those logs with times added up from the speed and pauses set below. Targets are queued
 * first and frames run afterwards, so the moment of each call within the sequence decides what a
 * test exercises. The last tests cover speed input, following and the turning of signs and labels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MovementFixture.h"
#include "movement/LookAtCamera.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Tag.h"

using namespace engine;

namespace {

// With these numbers a target 20 units away gives the timeline used throughout: pause until 0.5 s,
// arrival at 2.5, peak at 3.0, departure at 4.0, home at 6.0, finish at 6.5.
constexpr float kDirectorSpeed = 10.f;
constexpr float kBefore = 0.5f;
constexpr float kLook = 1.f;
constexpr float kAfter = 0.5f;
// Each link of a sequence resolves to a whole frame.
constexpr double kTolerance = 3.0 * kFrame;

// The player at the origin and the camera rig ten units up, eight back.
class CameraRig : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.CreateScene("Farm", 1);
    GameObject& player = scene.CreateObject("Player");
    GameObject& rig = scene.CreateObject("Main Camera");
    Camera* camera = rig.AddComponent<Camera>();
    FollowCamera* follow = rig.AddComponent<FollowCamera>();
    DirectCamera* director = rig.AddComponent<DirectCamera>();
    Vector3 offset{0.f, 10.f, -8.f};
    std::vector<double> achieved, peaks, finished;
    std::vector<float> fovAtPeak;

    CameraRig() {
        // Settings and subscriptions come before Awaken, so whatever the components do on
        // awakening already finds them in place.
        rig.transform().SetPosition(offset);
        rig.transform().SetEulerAngles({50.f, 0.f, 0.f});
        MovementTesting::Follow(*follow, &player.transform(), 5.f);
        MovementTesting::Director(*director, &player.transform(), kDirectorSpeed, kBefore, kLook, kAfter);
        director->Constructor(camera, follow);
        director->AchieveTargetEvent.Subscribe([this] { achieved.push_back(engine.Time()); });
        director->FovIncreasedEvent.Subscribe([this] {
            peaks.push_back(engine.Time());
            // The field of view has to be sampled inside the event, as it is back at 60 by the
            // time a test looks.
            fovAtPeak.push_back(camera->FieldOfView());
        });
        director->FinishEvent.Subscribe([this] { finished.push_back(engine.Time()); });
        scene.Awaken();
    }
    Transform& Spot(const std::string& name, Vector3 at) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        return o.transform();
    }
    void RunFor(double seconds) {
        // The small margin keeps rounding in the summed frame times from adding a frame; a run
        // still ends up to one frame late when `seconds` is no whole number of frames.
        const double until = engine.Time() + seconds;
        while (engine.Time() < until - 1e-6) engine.Step(kFrame);
    }
    // A caller's part: the follow camera goes off while the director works.
    void Show(Transform& target) {
        follow->SetEnabled(false);
        // True asks for the flight back to the player as well; it takes a place in the queue of
        // its own, as the Queue cases show.
        director->AddTarget(&target, true);
    }
};

TEST_F(CameraRig, OneTargetRaisesItsEventsAtTheirTimes) {
    Transform& barn = Spot("Barn", {20.f, 0.f, 0.f});
    Show(barn);
    EXPECT_TRUE(director->InProcess());
    // 2.6 s falls between arrival at 2.5 and departure at 4.0, so the rig must be standing above
    // the barn. The next run ends at 8.1, well past the finish.
    RunFor(2.6);
    EXPECT_NEAR(rig.transform().Position().x, 20.f, 1e-3f);
    RunFor(5.5);

    const double flight = 20.0 / kDirectorSpeed;
    ASSERT_EQ(achieved.size(), 1u);
    ASSERT_EQ(peaks.size(), 1u);
    ASSERT_EQ(finished.size(), 1u);
    // The peak is a zoom in, whatever the event's name suggests: about 10 here against 60 at rest.
    EXPECT_NEAR(fovAtPeak[0], 10.f, 0.5f);
    EXPECT_NEAR(achieved[0], kBefore + flight, kTolerance);
    EXPECT_NEAR(peaks[0], kBefore + flight + kLook / 2, kTolerance);
    // 0.5 + 2 + 1.5 + 2 + 0.5 = 6.5 s: the look takes one and a half times kLook, and the peak
    // comes after the first half.
    EXPECT_NEAR(finished[0], kBefore + flight + 1.5 * kLook + flight + kAfter, kTolerance);
    EXPECT_FALSE(director->InProcess());
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.f);
    const Vector3 home = rig.transform().Position();
    EXPECT_NEAR(home.x, offset.x, 1e-3f);
    EXPECT_NEAR(home.z, offset.z, 1e-3f);
}

TEST_F(CameraRig, TwoTargetsAreShownInTurnWithOnePeakAndOneFinish) {
    Transform& barn = Spot("Barn", {20.f, 0.f, 0.f});
    Transform& mill = Spot("Mill", {0.f, 0.f, 20.f});
    Show(barn);
    // At 2.7 s the camera is looking at the barn, so the barn is still queued when it is added
    // again.
    RunFor(2.7);
    director->AddTarget(&mill, true);
    director->AddTarget(&barn, true);  // already queued: shown once
    EXPECT_FALSE(director->ReadyForSend());
    RunFor(12.0);

    // The barn and the mill are sqrt(20² + 20²) = 28.3 units apart, or 2.83 s. The mill is reached
    // at 4.0 + 0.5 + 2.83 = 7.33 s and the finish comes at 11.33.
    const double toBarn = 2.0, barnToMill = std::sqrt(800.0) / kDirectorSpeed, home = 2.0;
    ASSERT_EQ(achieved.size(), 2u);
    ASSERT_EQ(peaks.size(), 1u);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_NEAR(achieved[0], kBefore + toBarn, kTolerance);
    const double leftBarn = kBefore + toBarn + 1.5 * kLook;
    EXPECT_NEAR(achieved[1], leftBarn + kBefore + barnToMill, kTolerance);
    EXPECT_NEAR(finished[0], achieved[1] + 1.5 * kLook + home + kAfter, kTolerance);
}

// The camera sits above `spot` (within a frame's flight) at each arrival.
int ArrivalsAt(const std::vector<Vector3>& arrivals, const Transform& spot, Vector3 offset) {
    int n = 0;
    // The rig keeps its offset from whatever it shows, hence the sum. The spots lie more than 28
    // units apart, so one arrival cannot count for two.
    for (const Vector3& at : arrivals) n += Vector3::Distance(at, spot.Position() + offset) < 0.5f;
    return n;
}

TEST_F(CameraRig, TargetAddedOnTheWayHomeIsShownBeforeTheFinish) {
    std::vector<Vector3> arrivals;
    director->AchieveTargetEvent.Subscribe([&] { arrivals.push_back(rig.transform().Position()); });
    Transform& barn = Spot("Barn", {20.f, 0.f, 0.f});
    Transform& mill = Spot("Mill", {0.f, 0.f, 20.f});
    Transform& silo = Spot("Silo", {-20.f, 0.f, 0.f});
    Show(barn);
    // The camera left the barn at 4.0 s, so the mill is queued during the flight home.
    RunFor(4.2);
    ASSERT_TRUE(director->IsPlayerProcessing());
    Show(mill);
    RunFor(10.0);

    // Home at 6.5 s, out to the mill (two seconds away) and back home again.
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(ArrivalsAt(arrivals, mill, offset), 1);
    // Six links of sequence before the second arrival, each up to a frame late.
    EXPECT_NEAR(achieved[1], 6.5 + kBefore + 2.0, 2 * kTolerance);
    EXPECT_EQ(peaks.size(), 1u);
    ASSERT_EQ(finished.size(), 1u);
    // The mill is reached at 9.0 s and the finish follows at 13.0. Passing home at 6.5 must not
    // raise a finish of its own.
    EXPECT_NEAR(finished[0], achieved[1] + 1.5 * kLook + 2.0 + kAfter, kTolerance);
    EXPECT_FALSE(director->InProcess());
    EXPECT_EQ(director->QueuedCount(), 0u);

    // Nothing is left behind to refuse the mill again or to show the silo twice.
    Show(mill);
    RunFor(8.0);
    Show(silo);
    RunFor(8.0);
    EXPECT_EQ(ArrivalsAt(arrivals, mill, offset), 2);
    EXPECT_EQ(ArrivalsAt(arrivals, silo, offset), 1);
    // One arrival at the barn, two at the mill, one at the silo; each of the two later shows adds
    // one finish.
    EXPECT_EQ(arrivals.size(), 4u);
    EXPECT_EQ(finished.size(), 3u);
}

// `cut` is a plain function pointer, so the cases can use only lambdas without captures. `settle`
// is how many seconds the director may take to go idle after the cut; Clear needs the longer time
// because it holds the camera for about five.
struct CutCase {
    const char* name;
    void (*cut)(DirectCamera&);
    double settle;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class CutShortOnTheWayHome : public CameraRig, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutShortOnTheWayHome, DropsWhatWasQueuedThenShowsItWhenAskedAgain) {
    std::vector<Vector3> arrivals;
    director->AchieveTargetEvent.Subscribe([&] { arrivals.push_back(rig.transform().Position()); });
    Transform& barn = Spot("Barn", {20.f, 0.f, 0.f});
    Transform& mill = Spot("Mill", {0.f, 0.f, 20.f});
    Show(barn);
    RunFor(4.2);
    Show(mill);
    GetParam().cut(*director);
    RunFor(GetParam().settle);
    EXPECT_FALSE(director->InProcess());
    EXPECT_EQ(director->QueuedCount(), 0u);
    EXPECT_EQ(ArrivalsAt(arrivals, mill, offset), 0);

    // Counted after the cut, so the check below holds whether or not the cut itself raised a
    // finish.
    const std::size_t finishes = finished.size();
    Show(mill);
    // Long enough even from above the barn: 0.5 + 2.83 + 1.5 + 2 + 0.5 = 7.33 s.
    RunFor(8.0);
    EXPECT_EQ(ArrivalsAt(arrivals, mill, offset), 1);
    EXPECT_EQ(finished.size(), finishes + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutShortOnTheWayHome,
    ::testing::Values(CutCase{"Finished", [](DirectCamera& d) { d.FinishCameraMovement(); }, 1.0},
                      CutCase{"Cleared", [](DirectCamera& d) { d.Clear(); }, 5.2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, TheHomeTargetPulsesInPlace) {
    // Added directly and not through Show, so the follow camera stays on. With no flight and no
    // closing pause the peak comes at 1.0 s and the finish at 2.0, while nothing counts as queued
    // or in process.
    director->AddTarget(&player.transform(), true);
    EXPECT_FALSE(director->InProcess());
    EXPECT_EQ(director->QueuedCount(), 0u);
    RunFor(3.0);
    EXPECT_TRUE(achieved.empty());
    ASSERT_EQ(peaks.size(), 1u);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_NEAR(peaks[0], kBefore + kLook / 2, kTolerance);
    EXPECT_NEAR(finished[0], kBefore + 1.5 * kLook, kTolerance);
    EXPECT_EQ(rig.transform().Position(), offset);
}

struct QueueCase {
    const char* name;
    std::vector<bool> withReturn;  // one AddTarget per entry, distinct targets
    bool readyForSend;
};

void PrintTo(const QueueCase& c, std::ostream* out) { *out << c.name; }

class Queue : public CameraRig, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(Queue, ReadyForSendWithFewerThanTwoQueued) {
    // No frame is run, so the answer depends on the queue alone. The spots start at 5 units, clear
    // of the player at the origin.
    for (std::size_t i = 0; i < GetParam().withReturn.size(); ++i)
        director->AddTarget(&Spot("T" + std::to_string(i), {5.f * static_cast<float>(i + 1), 0.f, 0.f}),
                            GetParam().withReturn[i]);
    EXPECT_EQ(director->ReadyForSend(), GetParam().readyForSend);
}

INSTANTIATE_TEST_SUITE_P(Targets, Queue,
                         ::testing::Values(QueueCase{"None", {}, true}, QueueCase{"OneAlone", {false}, true},
                                           QueueCase{"OneWithHome", {true}, false},
                                           QueueCase{"TwoAlone", {false, false}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, ClearHoldsTheCameraWhereItIsThenGoesIdle) {
    Transform& barn = Spot("Barn", {20.f, 0.f, 0.f});
    Show(barn);
    RunFor(4.2);  // on the way home
    ASSERT_TRUE(director->IsPlayerProcessing());
    director->Clear();
    const Vector3 held = rig.transform().Position();
    // The hold lasts about five seconds: still in process after 4.9, idle after 5.1. It ends
    // without a finish event, so a caller waiting for one would not hear it.
    RunFor(4.9);
    EXPECT_TRUE(director->InProcess());
    EXPECT_LT(Vector3::Distance(rig.transform().Position(), held), 0.5f);
    RunFor(0.2);
    EXPECT_FALSE(director->InProcess());
    EXPECT_FALSE(director->IsPlayerProcessing());
    EXPECT_TRUE(finished.empty());
}

TEST_F(CameraRig, ChangeSpeedTakesOnlyPositiveNumbers) {
    // One check after the loop is enough, since none of these texts would set the speed back to
    // 10. Blanks around a number are accepted, trailing letters are not.
    for (const char* text : {"abc", "-3", "0", "7x", ""}) director->ChangeSpeed(text);
    EXPECT_FLOAT_EQ(director->Speed(), kDirectorSpeed);
    director->ChangeSpeed(" 2.5 ");
    EXPECT_FLOAT_EQ(director->Speed(), 2.5f);
}

struct FollowCase {
    const char* name;
    float cameraSpeed;
    // In the cases this is cameraSpeed / 60, capped at 1: 6 gives 0.1, and 600 snaps to the goal
    // without overshooting.
    float share;  // of the way covered in one frame
};

void PrintTo(const FollowCase& c, std::ostream* out) { *out << c.name; }

class Following : public CameraRig, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Following, EasesTowardTheOffsetOrSnaps) {
    follow->ChangeSpeed(GetParam().cameraSpeed);
    std::vector<Vector3> heard;
    follow->TargetChangedPositionEvent.Subscribe([&](Vector3 p) { heard.push_back(p); });
    player.transform().SetPosition({6.f, 0.f, 3.f});
    const Vector3 before = rig.transform().Position();
    engine.Step(kFrame);
    const Vector3 goal = Vector3{6.f, 0.f, 3.f} + offset;
    // The goal is (6, 10, -5); with a share of 0.1 the rig goes from (0, 10, -8) to (0.6, 10,
    // -7.7).
    const Vector3 expected = before + (goal - before) * GetParam().share;
    EXPECT_NEAR(Vector3::Distance(rig.transform().Position(), expected), 0.f, 1e-4f);
    ASSERT_EQ(heard.size(), 1u);
    // The event carries the player's position, not the camera's, and comes even at speed 0.
    EXPECT_EQ(heard[0], (Vector3{6.f, 0.f, 3.f}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, Following,
                         ::testing::Values(FollowCase{"Eases", 6.f, 0.1f}, FollowCase{"SnapsAtOne", 60.f, 1.f},
                                           FollowCase{"SnapsBeyond", 600.f, 1.f}, FollowCase{"Still", 0.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, LabelsTurnToTheCamera) {
    rig.transform().SetEulerAngles({50.f, 30.f, 0.f});
    GameObject& sign = scene.CreateObject("PriceSign");
    sign.AddComponent<Tag>()->SetName("Bilboard");
    GameObject& untagged = scene.CreateObject("Crate");
    GameObject& label = scene.CreateObject("Label");
    label.AddComponent<LookAtCamera>();
    follow->RotateBilboardToCamera();
    // The tagged sign turns to face the camera: pitch negated, yaw 30 + 180 = 210. The label below
    // instead takes the camera's own rotation, and does so in a frame's step.
    EXPECT_LT(Quaternion::Angle(sign.transform().Rotation(), Quaternion::Euler(-50.f, 210.f, 0.f)), 0.1f);
    EXPECT_EQ(untagged.transform().Rotation(), Quaternion::Identity());
    engine.Step(kFrame);
    EXPECT_LT(Quaternion::Angle(label.transform().Rotation(), rig.transform().Rotation()), 0.01f);
}

}  // namespace
