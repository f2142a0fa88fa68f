// What a player should hear, as the game publishes it: one cue for each
// moment that has a sound (a harvest, a bill banked, a quest done), the way
// the views publish what a player sees. The game raises cues where it writes
// the matching trace lines; whoever hosts it reads them after each frame:
//
//   engine.Cues().Raise(engine::Cue::BillBanked, where, placeInBurst);   // stamped with the frame
//   for (const engine::SoundCue& cue : engine.Cues().Pending()) Play(cue);   // the window
//   engine.Cues().Clear();
//
// A headless run collects the same cues and plays nothing. The stream holds a
// fixed number of cues between two Clears and drops (and counts) any beyond
// that, so raising never allocates; nothing in the game reads it back.
//
// A cue carries what changes its sound: `index` is its place in a run of the
// same cue (the n-th bill of a burst, so the coins can rise in pitch), `item`
// the number of the item kind it is about (0 for none). `placed` cues happen
// at `position` in the world; the others (a button, a quest done) belong to
// the screen as a whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/math/Vector.h"

namespace engine {

// Every cue, with the name the sound table and tools know it by. Seat to
// ThiefCaught belong to levels with restaurants, cars and thieves.
#define BARNLOOP_SOUND_CUES(CUE)                                                                                    \
    CUE(Harvest, "harvest") CUE(StackPush, "stack_push") CUE(StackFull, "stack_full") CUE(Put, "put")                 \
    CUE(Working, "working") CUE(ProductOut, "product_out") CUE(CustomerPays, "customer_pays")                         \
    CUE(BillBanked, "bill_banked") CUE(PiecePaid, "piece_paid") CUE(BuildingRises, "building_rises")                   \
    CUE(UpgradeBought, "upgrade_bought") CUE(WorkerHired, "worker_hired") CUE(QuestDone, "quest_done")                 \
    CUE(RewardBurst, "reward_burst") CUE(LevelMapCollect, "level_map_collect") CUE(ButtonPress, "button_press")        \
    CUE(Refused, "refused") CUE(Seat, "seat") CUE(DishServed, "dish_served") CUE(CarHorn, "car_horn")                  \
    CUE(CarLeaves, "car_leaves") CUE(ThiefAlarm, "thief_alarm") CUE(ThiefCaught, "thief_caught")

enum class Cue : std::uint8_t {
#define BARNLOOP_CUE_ENUM(name, text) name,
    BARNLOOP_SOUND_CUES(BARNLOOP_CUE_ENUM)
#undef BARNLOOP_CUE_ENUM
};

inline constexpr std::size_t kCueCount = 0
#define BARNLOOP_CUE_COUNT(name, text) +1
    BARNLOOP_SOUND_CUES(BARNLOOP_CUE_COUNT)
#undef BARNLOOP_CUE_COUNT
    ;

// "bill_banked" for Cue::BillBanked.
std::string_view CueName(Cue cue);
// The cue of that name; false for a name no cue has.
bool CueNamed(std::string_view name, Cue& cue);

struct SoundCue {
    Cue cue = Cue::ButtonPress;
    std::uint64_t frame = 0;
    Vector3 position{};
    bool placed = false;
    std::int32_t index = 0;
    std::int32_t item = 0;

    bool operator==(const SoundCue&) const = default;
};

class SoundCues {
public:
    static constexpr std::size_t kCapacity = 512;

    // `frame` is the counter the cues are stamped with (the engine's frame number).
    explicit SoundCues(const std::uint64_t& frame) : frame_(&frame) {}
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    // A cue at a place in the world.
    void Raise(Cue cue, Vector3 position, std::int32_t index = 0, std::int32_t item = 0);
    // A cue of the screen as a whole.
    void RaiseOnScreen(Cue cue, std::int32_t index = 0);

    // The cues raised since the last Clear, in the order raised.
    std::span<const SoundCue> Pending() const { return {cues_.data(), count_}; }
    // Cues that found the stream full since the last Clear.
    std::size_t Dropped() const { return dropped_; }
    void Clear() {
        count_ = 0;
        dropped_ = 0;
    }

private:
    void Add(const SoundCue& cue);

    const std::uint64_t* frame_;
    std::array<SoundCue, kCapacity> cues_{};
    std::size_t count_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace engine
