/*
 * Walks the active order panels and turns each into an ImGui bubble on the background draw list. A
 * panel's world position is projected to pixels and flipped into ImGui's top-down points, which
 * gives the tip the bubble's tail points at. The bubble is sized from its measured text, the
 * shared OverlayLayout may then lift it, and drawing starts after that because the later
 * coordinates come from the settled box.
 */
#include "client/OrderPanelDrawing.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "client/Sight.h"
#include "client/Fonts.h"
#include "client/ItemIcons.h"
#include "client/RichText.h"
#include "client/SceneQuery.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/OrderPanel.h"
#include "presentation/RichText.h"

namespace client {

namespace {

// "2/3" read as two whole numbers; false for any other text.
bool Complete(std::string_view text) {
    // The count is complete once the first number reaches the second: "3/3" is, "2/3" is not. If
    // either half fails to read, the answer is false and the text keeps its ordinary ink.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    std::int64_t have = 0, want = 0;
    return RichText::ReadNumber(text.substr(0, slash), have) && RichText::ReadNumber(text.substr(slash + 1), want) &&
           have >= want;
}

}  // namespace

void DrawOrderPanels(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint,
                     OverlayLayout& layout) {
    const ImGuiIO& io = ImGui::GetIO();
    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const float k = TextScale(io.DisplaySize);
    const float textSize = 17.f * k, iconRadius = 13.f * k;
    ForEachActive<OrderPanel>(engine, [&](OrderPanel& panel) {
        if (!panel.IsActiveAndEnabled()) return true;
        const std::string_view text = panel.Text() ? std::string_view(panel.Text()->text()) : std::string_view();
        const engine::Image* image = panel.Image();
        const ItemIcon* icon = image ? FindItemIcon(image->Sprite()) : nullptr;
        if (text.empty() && !icon) return true;
        engine::Vector2 pixel;
        if (!Project(viewProjection, panel.transform().Position(), width, height, pixel)) return true;
        // Project counts y from the bottom in pixels, ImGui from the top in points. In a window
        // 600 points high at 2 pixels per point, pixel y 300 becomes 600 - 150 = 450.
        ImVec2 tip(pixel.x / pixelsPerPoint, io.DisplaySize.y - pixel.y / pixelsPerPoint);

        const engine::Image* slider = panel.Slider();
        const bool bar = slider && slider->gameObject().ActiveInHierarchy();
        const ImVec2 extent = MeasureRichText(textSize, text, Weight::Bold);
        const float iconWidth = icon ? 2.f * iconRadius + 6.f * k : 0.f;
        // The floor of 40 * k leaves a very short text 22 * k of straight lower edge between the
        // rounded corners, enough for the tail's 14 * k.
        const float bubbleWidth = std::max(iconWidth + extent.x + 14.f * k, 40.f * k);
        const float bubbleHeight = 2.f * iconRadius + 8.f * k + (bar ? 10.f * k : 0.f);
        // The box offered to the layout reaches down to the tip, so room for the tail is claimed
        // along with the bubble.
        ImVec2 low(tip.x - 0.5f * bubbleWidth, tip.y - 10.f * k - bubbleHeight), high(low.x + bubbleWidth, tip.y);
        // The tip rises by the lift Place returns, and the bubble's lower edge is set 10 * k above
        // it to keep the tail's height.
        tip.y -= layout.Place(low, high);
        high.y = tip.y - 10.f * k;
        // Taken before the first shape is added, so that GiveWay starts at this panel's own
        // vertices and leaves the earlier ones alone.
        const int first = draw->VtxBuffer.Size;
        // The cloud is the bubble behind the line: a panel that hides its cloud shows the line alone.
        if (const engine::GameObject* cloud = panel.Cloud(); !cloud || cloud->ActiveInHierarchy()) {
            draw->AddRectFilled(ImVec2(low.x + 2.f, low.y + 3.f), ImVec2(high.x + 2.f, high.y + 3.f), IM_COL32(0, 0, 0, 60),
                                9.f * k);
            // The tail starts one point inside the bubble, so no seam shows between the two.
            draw->AddTriangleFilled(ImVec2(tip.x - 7.f * k, high.y - 1.f), ImVec2(tip.x + 7.f * k, high.y - 1.f), tip,
                                    IM_COL32(255, 255, 255, 240));
            draw->AddRectFilled(low, high, IM_COL32(255, 255, 255, 240), 9.f * k);
        }
        const float row = low.y + 4.f * k + iconRadius;
        float x = low.x + 4.f * k;
        if (icon) {
            DrawItemIcon(*draw, ImVec2(x + iconRadius, row), iconRadius, *icon);
            x += iconWidth;
        }
        const ImU32 ink = Complete(text) ? IM_COL32(40, 140, 50, 255) : IM_COL32(45, 32, 20, 255);
        DrawRichText(*draw, ImVec2(x, row - 0.5f * textSize), textSize, ink, text, Weight::Bold);
        if (bar) {
            const ImVec2 barLow(low.x + 6.f * k, high.y - 11.f * k), barHigh(high.x - 6.f * k, high.y - 5.f * k);
            draw->AddRectFilled(barLow, barHigh, IM_COL32(210, 200, 185, 255), 3.f);
            const float fill = std::clamp(slider->FillAmount(), 0.f, 1.f);
            if (fill > 0.f)
                draw->AddRectFilled(barLow, ImVec2(barLow.x + fill * (barHigh.x - barLow.x), barHigh.y),
                                    IM_COL32(90, 185, 70, 255), 3.f);
        }
        GiveWay(*draw, first, layout.figures);
        return true;
    });
}

}  // namespace client
