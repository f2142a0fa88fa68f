// A running game must not touch the heap frame after frame. This executable
// replaces the global allocation functions with counting ones; the count only
// runs inside the windows the tests open.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/CountingAllocator.h"
#include "TweenFixture.h"

using namespace engine;

namespace {

// Hosts endless routines. Its counter shows that they really resumed, since a frame that ran
// nothing would also allocate nothing.
struct Ticker : Component {
    long ticks = 0;
    Routine Every(float seconds, bool realTime) {
        while (true) {
            if (realTime) co_await WaitForSecondsRealtime{seconds};
            else co_await WaitForSeconds{seconds};
            ++ticks;
        }
    }
    Routine Frames() {
        while (true) {
            co_await WaitForFrame{};
            co_await Nested(0.05f);
        }
    }
    // Each call needs a new coroutine frame, so Frames() keeps creating and ending nested routines
    // inside the measured window.
    Routine Nested(float seconds) {
        co_await WaitForSeconds{seconds};
        ++ticks;
    }
};

struct FrameAllocation : tweentest::TweenFixture {
    std::vector<Ticker*> tickers;
    float weight = 0.f;
    long laps = 0;

    // Fills the scene with a mixed load that never ends: routines spread over 50 hosts, movers
    // taking turns at seven kinds of tween, and some image, value and sequence tweens. The loops
    // are endless so that the counts of active tweens and routines can be compared before and
    // after the window.
    void Populate(int routines, int movers) {
        for (int i = 0; i < 50; ++i) tickers.push_back(scene.CreateObject("ticker").AddComponent<Ticker>());
        for (int i = 0; i < routines; ++i) {
            Ticker& host = *tickers[static_cast<std::size_t>(i) % tickers.size()];
            // Every tenth routine nests, and of the others those with i divisible by 7 wait in
            // real time. Periods run from 0.02 s to 0.38 s, so that routines come due on many
            // different frames.
            if (i % 10 == 0) host.StartCoroutine(host.Frames());
            else host.StartCoroutine(host.Every(0.02f + 0.01f * static_cast<float>(i % 37), i % 7 == 0));
        }
        for (int i = 0; i < movers; ++i) {
            Transform& m = scene.CreateObject("mover").transform();
            const float d = 0.1f + 0.05f * static_cast<float>(i % 11);
            switch (i % 7) {
                case 0: tweens.LocalMove(m, {1, 2, 3}, d).SetLoops(-1, LoopType::Yoyo); break;
                case 1: tweens.Jump(m, {3, 0, 1}, 1.f, 2, d).SetLoops(-1).SetEase(Ease::InOutQuint); break;
                case 2: tweens.LocalRotate(m, {0, 360, 0}, d, RotateMode::LocalAxisAdd).SetLoops(-1); break;
                case 3: tweens.PunchScale(m, {0.2f, 0.2f, 0.2f}, d).SetLoops(-1); break;
                case 4: tweens.LookAt(m, {5, 0, 5}, 0.f).SetLoops(-1); break;
                case 5: tweens.Scale(m, 2.f, d).SetLoops(-1, LoopType::Incremental).SetUpdate(true); break;
                case 6: tweens.Rotate(m, {0, 90, 0}, d).SetLoops(-1).SetEase(Ease::OutBounce); break;
            }
        }
        Image* image = object->AddComponent<Image>();
        tweens.Fill(*image, 0.f, 0.3f).SetLoops(-1, LoopType::Yoyo);
        tweens.Fade(*image, 0.f, 0.4f).SetLoops(-1, LoopType::Yoyo);
        tweens.To([this] { return weight; }, [this](float w) { weight = w; }, 1.f, 0.25f).SetLoops(-1);
        SequenceHandle seq = tweens.Sequence();
        seq.Append(tweens.LocalJump(*t, {1, 0, 0}, 1.f, 1, 0.2f))
            .AppendInterval(0.1f)
            .AppendCallback([this] { ++laps; })
            .Join(tweens.Scale(*t, 1.5f, 0.1f))
            .SetLoops(-1, LoopType::Yoyo);
    }
};

}  // namespace

TEST_F(FrameAllocation, SteadyFramesOfRoutinesAndTweensAllocateNothing) {
    Populate(2000, 700);
    // 240 frames of 1/64 s are 3.75 s. The longest wait of 0.38 s fits in nine times and the
    // longest mover tween of 0.6 s six times, so containers have grown before counting starts.
    Frames(240);  // every wait and loop has come round several times
    const std::size_t tweensBefore = tweens.ActiveCount();
    const std::size_t routinesBefore = engine.Routines().RunningCount();
    long ticksBefore = 0;
    for (const Ticker* k : tickers) ticksBefore += k->ticks;
    const long lapsBefore = laps;
    long counted;
    {
        // Only the frames are inside the window. The count is copied out before it closes, and the
        // assertions come later because they may allocate themselves.
        const AllocationWindow window;
        Frames(600);
        counted = window.Count();
    }
    EXPECT_EQ(counted, 0);
    long ticks = 0;
    for (const Ticker* k : tickers) ticks += k->ticks;
    // 600 frames are 9.375 s, in which even the slowest routine of 0.38 s can tick about 24 times.
    // Five ticks per routine on average is therefore a loose lower bound.
    EXPECT_GT(ticks - ticksBefore, 2000 * 5);  // the window really ran routines...
    EXPECT_GT(laps, lapsBefore + 10);         // ...and sequences
    // Equal counts show that the load neither died out nor piled up during the window.
    EXPECT_EQ(tweens.ActiveCount(), tweensBefore);
    EXPECT_EQ(engine.Routines().RunningCount(), routinesBefore);
}

TEST_F(FrameAllocation, CreatingTweensFromAGrownPoolAllocatesNothing) {
    int done = 0;
    // One burst makes 800 single tweens and 40 sequences of two tweens each. The longest part is a
    // sequence of 0.06 s, so the 8 frames (0.125 s) after a burst finish everything.
    auto burst = [&] {
        for (int i = 0; i < 400; ++i) {
            tweens.LocalMove(*t, {1, 0, 0}, 0.05f).OnComplete([&done] { ++done; });
            tweens.To([this] { return weight; }, [this](float w) { weight = w; }, 1.f, 0.05f);
        }
        for (int i = 0; i < 40; ++i) {
            tweens.Sequence()
                .Append(tweens.Scale(*t, 2.f, 0.05f))
                .AppendInterval(0.01f)
                .AppendCallback([&done] { ++done; })
                .Join(tweens.LookAt(*t, {0, 0, 1}, 0.f));
        }
    };
    burst();
    Frames(8);
    // The pool has to be empty here. Otherwise the second burst would need more room than the
    // first one made, and growth would be counted.
    ASSERT_EQ(tweens.ActiveCount(), 0u);
    long counted;
    {
        const AllocationWindow window;
        burst();
        Frames(8);
        counted = window.Count();
    }
    EXPECT_EQ(counted, 0);
    // Two bursts, each with 400 completed moves and 40 sequence callbacks, so the uncounted tweens
    // did run to their end.
    EXPECT_EQ(done, 2 * (400 + 40));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(FrameAllocation, AFrameWhereManyWaitsEndTogetherAllocatesNothing) {
    // Periods of 1/4 s and 3/8 s: each group comes due on its own until both
    // do at once, at 3/4 s, twice as many as any frame before.
    Ticker& host = *scene.CreateObject("ticker").AddComponent<Ticker>();
    // Odd routines wait 0.25 s (16 frames) and even ones 0.375 s (24 frames), 1500 of each.
    for (int i = 0; i < 3000; ++i) host.StartCoroutine(host.Every(i % 2 ? 0.25f : 0.375f, false));
    // The first 0.5 s sees at most 1500 waits end in one frame. All 3000 end together in frame 48,
    // inside the window, so warming up alone has not made room for that peak.
    Frames(32);
    long counted;
    {
        const AllocationWindow window;
        Frames(32);
        counted = window.Count();
    }
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(host.ticks, 1500 * 4 + 1500 * 2);  // by 1 s: four rounds of 1/4 s, two of 3/8 s
}

// Guards the tests above: a counter that never counted would let them pass with 0.
TEST(CountingAllocator, CountsInsideTheWindowOnly) {
    auto outside = std::make_unique<int>(1);
    long counted;
    {
        const AllocationWindow window;
        auto inside = std::make_unique<std::vector<int>>(100);
        counted = window.Count();
    }
    // One allocation for the vector object and one for its 100 ints. The int made before the
    // window is not counted.
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(*outside, 1);
}
