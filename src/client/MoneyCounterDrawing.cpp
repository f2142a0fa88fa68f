/*
 * Paints the money counter, the coins flying into it and the amounts floating at MoneyNotification
 * objects. Draw compares the number in the balance label with the one it remembered; growth starts
 * the swell and, if the farmer's place is known, has Burst queue coins that DrawCoins then moves
 * and paints. The remembered amount, the swell and the coins live in the object between calls, and
 * each Draw refreshes the positions its getters return. ReadMoney stands apart and reads the label
 * without asking whether its view is active.
 */
#include "client/MoneyCounterDrawing.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "client/Fonts.h"
#include "client/RichText.h"
#include "client/SceneQuery.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "presentation/BalanceView.h"
#include "presentation/MoneyNotification.h"
#include "presentation/RichText.h"

namespace client {

namespace {

constexpr float kCounterText = 36.f;
constexpr float kNoteText = 28.f;

// The first enabled view with a non-empty label wins; null means there is no counter to draw.
const engine::Text* ShownBalance(const engine::Engine& engine) {
    const engine::Text* shown = nullptr;
    ForEachActive<BalanceView>(engine, [&](BalanceView& view) {
        if (view.IsActiveAndEnabled() && view.Label() && !view.Label()->text().empty()) shown = view.Label();
        return shown == nullptr;
    });
    return shown;
}

// Dark edge around light text, so it reads over grass and sky alike.
void Outlined(ImDrawList& draw, float size, ImVec2 at, ImU32 ink, std::string_view text) {
    for (const ImVec2 d : {ImVec2(-2.f, 0.f), ImVec2(2.f, 0.f), ImVec2(0.f, -2.f), ImVec2(0.f, 2.f), ImVec2(1.5f, 2.5f)})
        DrawRichText(draw, ImVec2(at.x + d.x, at.y + d.y), size, IM_COL32(60, 35, 10, 230), text, Weight::Bold);
    DrawRichText(draw, at, size, ink, text, Weight::Bold);
}

}  // namespace

std::optional<std::int32_t> ReadMoney(const engine::Engine& engine) {
    // Also while a cut-scene hides the counter: the amount is the same.
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            const BalanceView* view = object->GetComponent<BalanceView>();
            std::int64_t money = 0;
            if (view && view->Label() && RichText::ReadNumber(view->Label()->text(), money))
                return static_cast<std::int32_t>(money);
        }
    }
    return std::nullopt;
}

// A few coins, more for more money, each leaving a moment after the one
// before and bending its own way up towards the counter.
void MoneyCounterDrawing::Burst(std::int64_t grown, engine::Vector2 from) {
    // Growth of 1 to 9 gives 3 coins, 25 gives 5, and 50 or more gives 8.
    const auto wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(3 + grown / 10, 3, 8));
    // Coins that find the array full are dropped: with 8 still in the air, a burst of 8 adds only
    // 4.
    for (std::size_t i = 0; i < wanted && coinCount_ < coins_.size(); ++i) {
        // Cycles through -50, 0 and 50, so neighbouring coins take different bends. The negative
        // age below is the wait: the third coin starts at -0.1 seconds.
        const float side = (static_cast<float>(i % 3) - 1.f) * 50.f;
        coins_[coinCount_++] = {-0.05f * static_cast<float>(i), from, {from.x + side - 60.f, from.y - 140.f}};
    }
}

// Ages, removes and paints in one pass. With zero `seconds` it repaints the coins where they were.
void MoneyCounterDrawing::DrawCoins(float seconds, engine::Vector2 to, float size) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    shown_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < coinCount_; ++i) {
        Coin coin = coins_[i];
        coin.age += seconds;
        if (coin.age > kCoinSeconds) continue;  // landed in the counter
        // Packs the survivors to the front in place; `kept` never passes `i`, so no unread coin is
        // overwritten. Waiting coins must be stored before the skip below, or they would be lost.
        coins_[kept++] = coin;
        if (coin.age < 0.f) continue;
        // Along a bend: fast away from the farmer, easing into the counter.
        const float t = coin.age / kCoinSeconds, u = 1.f - t;
        // A quadratic Bezier curve: the weights add up to 1, and halfway they are 1/4, 1/2 and
        // 1/4. `to` is the counter's current coin, so coins in flight follow it if it moves.
        const engine::Vector2 at = coin.from * (u * u) + coin.bend * (2.f * u * t) + to * (t * t);
        DrawCoin(draw, ImVec2(at.x, at.y), size * (1.f - 0.35f * t));
        shown_.push_back(at);
    }
    coinCount_ = kept;
}

void MoneyCounterDrawing::Draw(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint,
                               float seconds, std::optional<engine::Vector2> farmer) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    // At the scale of the buttons under it, so that it stays clear of them.
    const float k = HudScale(io.DisplaySize);
    if (const engine::Text* label = ShownBalance(engine)) {
        std::int64_t money = 0;
        if (RichText::ReadNumber(label->text(), money)) {
            // `last_` is empty until the first reading, so the starting balance sets off nothing;
            // a smaller amount is only remembered.
            if (last_ && money > *last_) {
                pop_ = 0.f;
                if (farmer) Burst(money - *last_, *farmer);
            }
            last_ = money;
        }
        float swell = 0.f;
        if (pop_ >= 0.f) {
            // Half a sine wave, so the size starts and ends at normal and peaks after 0.15
            // seconds: 36 points become 45 at k = 1.
            swell = kPopScale * std::sin(std::numbers::pi_v<float> * std::min(pop_ / kPopSeconds, 1.f));
            pop_ = pop_ + seconds > kPopSeconds ? -1.f : pop_ + seconds;
        }
        const float size = kCounterText * k * (1.f + swell);
        const std::string_view text = label->text();
        const ImVec2 extent = MeasureRichText(size, text, Weight::Bold);
        const ImVec2 low(kLeft, kTop);
        // The minimum width keeps the box steady for short amounts.
        const ImVec2 high(kLeft + std::max(150.f * k, extent.x + 32.f * k), kTop + kHeight * k);
        counterLow_ = {low.x, low.y};
        counterHigh_ = {high.x, high.y};
        draw.AddRectFilled(ImVec2(low.x + 2.f, low.y + 4.f), ImVec2(high.x + 2.f, high.y + 4.f), IM_COL32(0, 0, 0, 70), 14.f);
        draw.AddRectFilled(low, high, IM_COL32(70, 45, 25, 225), 14.f);
        draw.AddRect(low, high, IM_COL32(250, 200, 70, 255), 14.f, 0, 2.5f);
        DrawRichText(draw, ImVec2(low.x + 14.f * k, 0.5f * (low.y + high.y - size)), size, IM_COL32(255, 246, 220, 255), text,
                     Weight::Bold);
        // Into the counter's coin, at the start of its text. The coins fly in
        // the game's frames (unscaled), once per frame however often it is drawn.
        const float flown = engine.FrameCount() != coinFrame_ ? engine.UnscaledDeltaTime() : 0.f;
        // A second Draw in the same engine frame then passes zero seconds. The member starts at
        // the largest 64-bit value so that the first Draw counts as a new frame.
        coinFrame_ = engine.FrameCount();
        DrawCoins(flown, {low.x + 14.f * k + 0.5f * size, 0.5f * (low.y + high.y)}, 0.8f * size);
    } else {
        // Drops the coins, having no counter to fly to, but keeps `last_`: money gained while the
        // counter is away sets off the pop once it returns.
        coinCount_ = 0;
        shown_.clear();
        counterLow_ = counterHigh_ = {};
    }

    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    ForEachActive<MoneyNotification>(engine, [&](MoneyNotification& note) {
        const engine::Text* label = note.MoneyCounter();
        if (!label || label->text().empty()) return true;
        engine::Vector2 pixel;
        if (!Project(viewProjection, note.transform().Position(), width, height, pixel)) return true;
        // Project's y counts up from the bottom in pixels, ImGui's down from the top in points: in
        // a window 720 points high at ratio 2, y = 1000 becomes 720 - 500 = 220.
        const ImVec2 at(pixel.x / pixelsPerPoint, io.DisplaySize.y - pixel.y / pixelsPerPoint);
        const float size = kNoteText * TextScale(io.DisplaySize);
        const ImVec2 extent = MeasureRichText(size, label->text(), Weight::Bold);
        const float coin = 0.45f * size;
        // Centres the text, the 4-point gap and the coin together over the point.
        const ImVec2 from(at.x - 0.5f * (extent.x + 2.f * coin + 4.f), at.y - size);
        Outlined(draw, size, from, IM_COL32(255, 225, 70, 255), label->text());
        DrawCoin(draw, ImVec2(from.x + extent.x + 4.f + coin, from.y + 0.5f * size), 2.f * coin);
        return true;
    });
}

}  // namespace client
