// The HUD's money counter and the "+N" pop-ups over the farmer.
//
// The counter is the label of the level's BalanceView ("<sprite=0>120"), drawn
// big in the top left corner with the coin icon; it swells for a moment each
// time the amount grows. Each MoneyNotification that is shown floats its "+N"
// and a coin at its object's place in the world, which the wallet moves up.
// Both only read their views; the pop is a look of the window's own.
#pragma once

#include <cstdint>
#include <optional>

#include "client/ViewMath.h"

namespace engine {
class Engine;
}

namespace client {

// The balance the level's money counter shows, if it shows one.
std::optional<std::int32_t> ReadMoney(const engine::Engine& engine);

class MoneyCounterDrawing {
public:
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kPopScale = 0.25f;
    // Where the counter sits, in points from the top left, and its height at
    // 1280x720 (smaller windows shrink it, as their text).
    static constexpr float kLeft = 10.f, kTop = 10.f, kHeight = 58.f;

    // Inside an ImGui frame, under the HUD's controls. `seconds` since the last frame.
    void Draw(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint, float seconds);

private:
    std::optional<std::int64_t> last_;
    float pop_ = -1.f;  // seconds into a pop; negative while none runs
};

}  // namespace client
