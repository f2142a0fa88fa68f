// The HUD's money counter and the "+N" pop-ups over the farmer.
//
// The counter is the label of the level's BalanceView ("<sprite=0>120"), drawn
// big in the top left corner with the coin icon; it swells for a moment each
// time the amount grows. Each MoneyNotification that is shown floats its "+N"
// and a coin at its object's place in the world, which the wallet moves up.
// When the amount grows, a burst of coins flies from the farmer to the
// counter's coin. Both only read their views; the pop and the burst are looks
// of the window's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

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

    // How long a coin of the burst flies, and the most coins in the air.
    static constexpr float kCoinSeconds = 0.55f;
    static constexpr std::size_t kMostCoins = 12;

    // Inside an ImGui frame, under the HUD's controls. `seconds` since the
    // last frame; `farmer` where the farmer stands on the screen (points, y
    // down), if he is in view: a burst starts there.
    void Draw(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint, float seconds,
              std::optional<engine::Vector2> farmer);
    // Where the coins in the air were drawn by the last Draw (points, y down).
    const std::vector<engine::Vector2>& CoinsShown() const { return shown_; }
    // Where the last Draw drew the counter (points, y down); empty when it drew none.
    engine::Vector2 CounterLow() const { return counterLow_; }
    engine::Vector2 CounterHigh() const { return counterHigh_; }

private:
    struct Coin {
        float age = 0.f;  // seconds in the air; negative while it waits its turn
        engine::Vector2 from, bend;
    };
    void Burst(std::int64_t grown, engine::Vector2 from);
    void DrawCoins(float seconds, engine::Vector2 to, float size);

    std::optional<std::int64_t> last_;
    float pop_ = -1.f;  // seconds into a pop; negative while none runs
    std::array<Coin, kMostCoins> coins_{};
    std::size_t coinCount_ = 0;
    std::uint64_t coinFrame_ = ~std::uint64_t{0};
    std::vector<engine::Vector2> shown_;
    engine::Vector2 counterLow_{}, counterHigh_{};
};

}  // namespace client
