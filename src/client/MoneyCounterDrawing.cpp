#include "client/MoneyCounterDrawing.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "client/Fonts.h"
#include "client/RichText.h"
#include "client/SceneQuery.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "presentation/BalanceView.h"
#include "presentation/MoneyNotification.h"
#include "presentation/RichText.h"

namespace client {

namespace {

constexpr float kCounterText = 36.f;
constexpr float kNoteText = 28.f;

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

void MoneyCounterDrawing::Draw(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint,
                               float seconds) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    // At the scale of the buttons under it, so that it stays clear of them.
    const float k = HudScale(io.DisplaySize);
    if (const engine::Text* label = ShownBalance(engine)) {
        std::int64_t money = 0;
        if (RichText::ReadNumber(label->text(), money)) {
            if (last_ && money > *last_) pop_ = 0.f;
            last_ = money;
        }
        float swell = 0.f;
        if (pop_ >= 0.f) {
            swell = kPopScale * std::sin(std::numbers::pi_v<float> * std::min(pop_ / kPopSeconds, 1.f));
            pop_ = pop_ + seconds > kPopSeconds ? -1.f : pop_ + seconds;
        }
        const float size = kCounterText * k * (1.f + swell);
        const std::string_view text = label->text();
        const ImVec2 extent = MeasureRichText(size, text, Weight::Bold);
        const ImVec2 low(kLeft, kTop);
        const ImVec2 high(kLeft + std::max(150.f * k, extent.x + 32.f * k), kTop + kHeight * k);
        draw.AddRectFilled(ImVec2(low.x + 2.f, low.y + 4.f), ImVec2(high.x + 2.f, high.y + 4.f), IM_COL32(0, 0, 0, 70), 14.f);
        draw.AddRectFilled(low, high, IM_COL32(70, 45, 25, 225), 14.f);
        draw.AddRect(low, high, IM_COL32(250, 200, 70, 255), 14.f, 0, 2.5f);
        DrawRichText(draw, ImVec2(low.x + 14.f * k, 0.5f * (low.y + high.y - size)), size, IM_COL32(255, 246, 220, 255), text,
                     Weight::Bold);
    }

    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    ForEachActive<MoneyNotification>(engine, [&](MoneyNotification& note) {
        const engine::Text* label = note.MoneyCounter();
        if (!label || label->text().empty()) return true;
        engine::Vector2 pixel;
        if (!Project(viewProjection, note.transform().Position(), width, height, pixel)) return true;
        const ImVec2 at(pixel.x / pixelsPerPoint, io.DisplaySize.y - pixel.y / pixelsPerPoint);
        const float size = kNoteText * TextScale(io.DisplaySize);
        const ImVec2 extent = MeasureRichText(size, label->text(), Weight::Bold);
        const float coin = 0.45f * size;
        const ImVec2 from(at.x - 0.5f * (extent.x + 2.f * coin + 4.f), at.y - size);
        Outlined(draw, size, from, IM_COL32(255, 225, 70, 255), label->text());
        DrawCoin(draw, ImVec2(from.x + extent.x + 4.f + coin, from.y + 0.5f * size), 2.f * coin);
        return true;
    });
}

}  // namespace client
