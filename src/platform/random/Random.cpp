/*
 * Turns one 64-bit seed into four words of state and draws 32-bit numbers from them. Both Range
 * overloads and Value build on NextUInt, so each result moves the one shared state forward and the
 * order of calls decides what every caller gets.
 */
#include "platform/random/Random.h"

namespace engine {

namespace {
// k must lie in 1 to 31; with 0 the right shift would be by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix(x);
    const std::uint64_t b = SplitMix(x);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero for ever, as the step only xors, shifts and rotates.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits fit a float exactly, and dividing by the largest such value lets the result reach 1.
    constexpr std::uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) {
    if (max < min) return min;
    return min + (max - min) * Value();
}

std::int32_t Random::Range(std::int32_t min, std::int32_t maxExclusive) {
    // An empty range returns without a draw, so the sequence does not advance.
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-shift; the tiny bias is irrelevant for game draws and
    // keeps one draw per call, which keeps replays simple to reason about.
    const std::uint64_t scaled = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    // With min 10, maxExclusive 16 and a draw of 0x80000000, span is 6, scaled is 3 and the result
    // 13.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(scaled));
}

Random& Rng() {
    static Random shared;
    return shared;
}

}  // namespace engine
