#include "client/OptionsDrawing.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>

#include "client/RichText.h"
#include "client/SceneQuery.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/Options.h"
#include "presentation/tapMenu.h"

namespace client {

namespace {

constexpr ImU32 kInk = IM_COL32(45, 32, 20, 255);
constexpr ImU32 kPaper = IM_COL32(250, 242, 222, 245);
constexpr ImU32 kEdge = IM_COL32(120, 84, 50, 255);

// The texts under `node`, depth first in sibling order, one line each.
void Lines(ImDrawList& draw, const engine::Transform& node, ImVec2& at, float size) {
    for (const engine::Transform* child : node.Children()) {
        const engine::GameObject& object = child->gameObject();
        if (!object.ActiveInHierarchy()) continue;
        if (const engine::Text* text = object.GetComponent<engine::Text>(); text && !object.GetComponent<engine::Button>()) {
            DrawRichText(draw, at, size, kInk, text->text());
            at.y += size * 1.35f;
        }
        Lines(draw, *child, at, size);
    }
}

const tapMenu* TabBarUnder(const engine::GameObject& panel) {
    const tapMenu* found = panel.GetComponent<tapMenu>();
    for (const engine::Transform* child : panel.transform().Children()) {
        if (found) break;
        if (child->gameObject().ActiveInHierarchy()) found = TabBarUnder(child->gameObject());
    }
    return found;
}

}  // namespace

float OptionsDrawing::Slide(const engine::Animator* animator, float seconds) {
    auto it = std::find_if(slides_.begin(), slides_.end(), [&](const auto& s) { return s.first == animator; });
    if (it == slides_.end()) {
        slides_.emplace_back(animator, 0.f);
        it = slides_.end() - 1;
    }
    const float target = animator && animator->GetBool(Options::kOpenParameter) ? 1.f : 0.f;
    const float step = seconds / kSlideSeconds;
    it->second = target > it->second ? std::min(target, it->second + step) : std::max(target, it->second - step);
    return it->second;
}

void OptionsDrawing::Draw(engine::Engine& engine, float pixelsPerPoint, float seconds, ControlsCover& cover) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    ForEachActive<Options>(engine, [&](Options& options) {
        engine::GameObject* panel = options.Panel();
        if (!panel || !panel->ActiveInHierarchy()) return true;
        const float k = std::min({1.f, (io.DisplaySize.x - 20.f) / kWidth, (io.DisplaySize.y - 20.f) / kHeight});
        const ImVec2 low(0.5f * (io.DisplaySize.x - kWidth * k), 0.5f * (io.DisplaySize.y - kHeight * k));
        const ImVec2 high(low.x + kWidth * k, low.y + kHeight * k);
        draw.AddRectFilled(ImVec2(low.x + 4.f, low.y + 6.f), ImVec2(high.x + 4.f, high.y + 6.f), IM_COL32(0, 0, 0, 70), 10.f);
        draw.AddRectFilled(low, high, kPaper, 10.f);
        draw.AddRect(low, high, kEdge, 10.f, 0, 3.f);
        DrawRichText(draw, ImVec2(low.x + 16.f * k, low.y + 10.f * k), 24.f * k, kInk, "Options", Weight::Bold);
        const std::string_view hint = "Tap Options again to close";
        DrawRichText(draw, ImVec2(high.x - 16.f * k - MeasureRichText(12.f * k, hint).x, low.y + 18.f * k), 12.f * k,
                     IM_COL32(130, 110, 90, 255), hint);
        cover.Add({low.x * pixelsPerPoint, low.y * pixelsPerPoint}, {high.x * pixelsPerPoint, high.y * pixelsPerPoint});

        const tapMenu* bar = TabBarUnder(*panel);
        if (!bar) return false;
        const auto& buttons = bar->Buttons();
        const float slot = (kWidth - 32.f) * k / static_cast<float>(std::max<std::size_t>(buttons.size(), 1));
        const float rowTop = low.y + 50.f * k, rowHeight = 40.f * k;
        // Each button's drawn centre, with its object's x, to place the highlight between them.
        std::pair<float, float> centres[8];
        std::size_t placed = 0;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            engine::GameObject* object = buttons[i];
            engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
            if (!button) continue;
            const engine::Animator* animator = object->GetComponent<engine::Animator>();
            const float slid = animator ? Slide(animator, seconds) : 1.f;
            const float centreX = low.x + 16.f * k + slot * (static_cast<float>(i) + 0.5f);
            if (placed < std::size(centres)) centres[placed++] = {object->transform().Position().x, centreX};
            if (!object->ActiveInHierarchy() || slid <= 0.f) {
                button->SetScreenRect({}, {});  // not there: nothing to click
                continue;
            }
            const float scale = object->transform().LocalScale().x;
            const float w = (slot - 10.f * k) * scale, h = rowHeight * scale;
            // Sliding in from below the row, and fading in.
            const float drop = (1.f - slid) * 30.f * k;
            const ImVec2 bLow(centreX - 0.5f * w, rowTop + 0.5f * (rowHeight - h) + drop), bHigh(bLow.x + w, bLow.y + h);
            const int alpha = static_cast<int>(255.f * slid);
            draw.AddRectFilled(ImVec2(bLow.x + 2.f, bLow.y + 3.f), ImVec2(bHigh.x + 2.f, bHigh.y + 3.f), IM_COL32(0, 0, 0, alpha / 4), 6.f);
            draw.AddRectFilled(bLow, bHigh, IM_COL32(255, 214, 90, alpha), 6.f);
            draw.AddRect(bLow, bHigh, IM_COL32(120, 84, 50, alpha), 6.f, 0, 2.f);
            if (const engine::Text* caption = object->GetComponent<engine::Text>()) {
                const float size = 18.f * k * scale;
                const ImVec2 extent = MeasureRichText(size, caption->text());
                DrawRichText(draw, ImVec2(0.5f * (bLow.x + bHigh.x - extent.x), 0.5f * (bLow.y + bHigh.y - size)), size,
                             IM_COL32(45, 32, 20, alpha), caption->text());
            }
            button->SetScreenRect({bLow.x * pixelsPerPoint, bLow.y * pixelsPerPoint},
                                  {(bHigh.x - bLow.x) * pixelsPerPoint, (bHigh.y - bLow.y) * pixelsPerPoint});
        }
        // The highlight's x between the buttons' x, as a place between their drawn centres.
        if (const engine::GameObject* focus = bar->Focus(); focus && placed > 0) {
            for (std::size_t i = 1; i < placed; ++i)  // by x; a handful of buttons
                for (std::size_t j = i; j > 0 && centres[j].first < centres[j - 1].first; --j) std::swap(centres[j], centres[j - 1]);
            const float x = focus->transform().Position().x;
            float at = centres[0].second;
            for (std::size_t i = 0; i + 1 < placed; ++i) {
                const auto [x0, c0] = centres[i];
                const auto [x1, c1] = centres[i + 1];
                if (x >= x1) at = c1;
                else if (x > x0 && x1 > x0) at = c0 + (c1 - c0) * (x - x0) / (x1 - x0);
            }
            if (x <= centres[0].first) at = centres[0].second;
            const float half = 0.5f * (slot - 24.f * k);
            draw.AddRectFilled(ImVec2(at - half, rowTop + rowHeight + 4.f * k), ImVec2(at + half, rowTop + rowHeight + 9.f * k),
                               IM_COL32(215, 95, 40, 255), 2.f);
        }
        ImVec2 text(low.x + 22.f * k, rowTop + rowHeight + 22.f * k);
        for (const engine::GameObject* tab : bar->Tabs())
            if (tab && tab->ActiveInHierarchy()) Lines(draw, tab->transform(), text, 15.f * k);
        return false;
    });
}

}  // namespace client
