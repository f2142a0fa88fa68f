// The one source of chance of the whole game.
//
// Every random draw of the game goes through engine::Rng(), seeded once at start
// (headless runs take --seed), so the same seed and input replay the same run.
// The generator is xoshiro128** and every mapping to a range is written out
// here, so results do not depend on the standard library's distributions.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included; min when max < min.
    float Range(float min, float max);
    // Uniform in [min, max); min when max <= min.
    std::int32_t Range(std::int32_t min, std::int32_t maxExclusive);

private:
    std::uint32_t state_[4]{};
};

// The game's shared source.
Random& Rng();

}  // namespace engine
