/*
 * Paints the open level map over a dimmed scene on ImGui's foreground draw list, so it has to run
 * inside an ImGui frame. DrawLevelMap finds the panel through an active plate, sorts the panel's
 * active children into plates and other buttons, sizes the card, and hands each plate to Row. Row
 * reads the plate's state afresh on each call, and nothing is kept here between frames. Layout is
 * in window points; `pixelsPerPoint` goes along to PlaceButton and turns the card's corners into
 * pixels for `cover`.
 */
#include "client/LevelMapDrawing.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/Fonts.h"
#include "client/RichText.h"
#include "client/SceneQuery.h"
#include "client/Widgets.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LevelPlate.h"

namespace client {

namespace {

// A missing component gives an empty view, so a plate without that text simply draws nothing
// there.
std::string_view TextOf(const engine::Text* text) { return text ? std::string_view(text->text()) : std::string_view(); }

// Looks for the text on the button's own object, not on its children; a missing or empty text both
// give the fallback.
std::string_view Caption(const engine::Button& button, std::string_view fallback) {
    const engine::Text* text = button.gameObject().GetComponent<engine::Text>();
    return text && !text->text().empty() ? std::string_view(text->text()) : fallback;
}

// The plate's own name (a "Name" text on it), or "Farm N" by its place.
std::string PlateName(const LevelPlate& plate, std::size_t index) {
    if (const engine::Transform* name = plate.transform().Find("Name"))
        if (const engine::Text* text = name->gameObject().GetComponent<engine::Text>(); text && !text->text().empty())
            return text->text();
    // `index` counts from zero among the active plates, so index 2 gives "Farm 3", and hiding an
    // earlier plate shifts the numbers after it.
    return "Farm " + std::to_string(index + 1);
}

// The body is drawn after the ring and covers its lower part, which leaves a shackle; the keyhole
// has to come last or the body would hide it. All sizes follow `r`: at 30 the body is 33 wide and
// 22.5 high.
void Lock(ImDrawList& draw, ImVec2 centre, float r) {
    const ImU32 metal = IM_COL32(230, 225, 215, 255);
    draw.AddCircle(ImVec2(centre.x, centre.y - 0.25f * r), 0.38f * r, metal, 16, 0.16f * r);
    draw.AddRectFilled(ImVec2(centre.x - 0.55f * r, centre.y - 0.2f * r), ImVec2(centre.x + 0.55f * r, centre.y + 0.55f * r),
                       metal, 0.12f * r);
    draw.AddCircleFilled(ImVec2(centre.x, centre.y + 0.15f * r), 0.12f * r, IM_COL32(60, 55, 50, 255), 8);
}

// Lays the row out from both ends: the icon fixes `left`, the controls push `right` inwards, and
// the bar gets what remains between them. `k` is the row's scale, already shrunk if the window is
// low.
void Row(ImDrawList& draw, const LevelPlate& plate, std::size_t index, ImVec2 low, ImVec2 high, float k,
         float pixelsPerPoint) {
    // A plate with no model counts as locked even when its lock object is hidden.
    const bool locked = Shown(plate.LockedObject()) || !plate.Model();
    draw.AddRectFilled(low, high, locked ? IM_COL32(215, 208, 195, 255) : IM_COL32(255, 250, 238, 255), 10.f * k);
    draw.AddRect(low, high, IM_COL32(200, 180, 150, 255), 10.f * k, 0, 1.5f);
    const float h = high.y - low.y, pad = 10.f * k;
    // For a 104-point row at k = 1 the limit is 52 - 10 = 42, so 30 wins; the limit matters only
    // for a row that is low for its scale.
    const float iconRadius = std::min(30.f * k, 0.5f * h - pad);
    const ImVec2 iconAt(low.x + pad + iconRadius, 0.5f * (low.y + high.y));
    if (locked) {
        // The lock look: the icon tinted black.
        draw.AddCircleFilled(iconAt, iconRadius, IM_COL32(20, 20, 24, 255), 32);
        Lock(draw, iconAt, iconRadius);
    } else {
        SpriteIcon(draw, iconAt, iconRadius, plate.Icon() ? std::string_view(plate.Icon()->Sprite()) : std::string_view());
    }
    const float left = iconAt.x + iconRadius + pad;
    const std::string name = PlateName(plate, index);
    const float nameSize = 22.f * k;
    DrawRichText(draw, ImVec2(left, low.y + pad), nameSize, locked ? IM_COL32(110, 100, 90, 255) : kPanelInk, name,
                 Weight::Bold);
    if (locked) {
        DrawRichText(draw, ImVec2(left, low.y + pad + nameSize + 6.f * k), 17.f * k, IM_COL32(110, 100, 90, 255),
                     "Locked");
        return;
    }

    // Right: the countdown, or the collect controls once the income is ready.
    const float buttonWidth = 118.f * k, buttonHeight = 40.f * k, gap = 8.f * k;
    // The free right edge, moved left by whatever is drawn there. Two buttons at k = 1 take 2 *
    // (118 + 8) = 252 points from it.
    float right = high.x - pad;
    engine::Button* buttons[2] = {plate.AdButton(), plate.MoneyButton()};
    const char* captions[2] = {"x2 (ad)", "Collect"};
    const ImU32 fills[2] = {kDoubleGold, kCollectGreen};
    bool anyButton = false;
    for (int i = 0; i < 2; ++i) {
        engine::Button* button = buttons[i];
        // A skipped button takes no space, so the other one moves out to the row's edge.
        if (!button || !button->IsActiveAndEnabled()) continue;
        const ImVec2 bLow(right - buttonWidth, 0.5f * (low.y + high.y) - 0.5f * buttonHeight);
        PlaceButton(draw, *button, bLow, ImVec2(right, bLow.y + buttonHeight), Caption(*button, captions[i]), fills[i],
                    17.f * k, pixelsPerPoint);
        right = bLow.x - gap;
        anyButton = true;
    }
    // The countdown uses the same place as the buttons, so it is drawn only when neither of them
    // was.
    if (!anyButton && Shown(plate.TimerObject())) {
        const std::string_view timer = TextOf(plate.TimerTextToReward());
        const float size = 20.f * k;
        const ImVec2 extent = MeasureRichText(size, timer, Weight::Bold);
        const float x = right - extent.x;
        DrawRichText(draw, ImVec2(x, 0.5f * (low.y + high.y) - 0.5f * size), size, IM_COL32(90, 70, 50, 255), timer,
                     Weight::Bold);
        const float labelSize = 14.f * k;
        const std::string_view label = "income in";
        const ImVec2 labelExtent = MeasureRichText(labelSize, label);
        DrawRichText(draw, ImVec2(right - labelExtent.x, 0.5f * (low.y + high.y) - 0.5f * size - labelSize - 2.f * k),
                     labelSize, IM_COL32(130, 110, 90, 255), label);
        right = x - gap;
    }
    // The plate's mark stays up after a collection until the game takes it down;
    // beside a running countdown it would say the wrong thing.
    if (Shown(plate.Notification()) && !Shown(plate.TimerObject())) {
        const float size = 16.f * k;
        const std::string_view ready = "Ready";
        const ImVec2 extent = MeasureRichText(size, ready, Weight::Bold);
        // Anchored to the row's edge rather than to `right`, so it stays in the corner above the
        // buttons: at k = 1 it spans 4 to 24 points from the top, while buttons in a 104-point row
        // start at 32.
        const ImVec2 tagLow(high.x - pad - extent.x - 12.f * k, low.y + 4.f * k);
        draw.AddRectFilled(tagLow, ImVec2(tagLow.x + extent.x + 12.f * k, tagLow.y + size + 4.f * k),
                           IM_COL32(225, 45, 40, 255), 6.f * k);
        DrawRichText(draw, ImVec2(tagLow.x + 6.f * k, tagLow.y + 2.f * k), size, IM_COL32(255, 255, 255, 255), ready,
                     Weight::Bold);
    }

    // Middle: the reward, the completion bar and its words.
    const float nameWidth = MeasureRichText(nameSize, name, Weight::Bold).x;
    const std::string_view reward = TextOf(plate.RewardText());
    const float rewardSize = 20.f * k;
    DrawRichText(draw, ImVec2(left + nameWidth + 14.f * k, low.y + pad + 1.f * k), rewardSize,
                 IM_COL32(60, 140, 40, 255), reward, Weight::Bold);
    const float barTop = low.y + pad + nameSize + 8.f * k;
    // Keeps the bar at least 60 * k long, however little the controls leave.
    const float barRight = std::max(left + 60.f * k, right);
    Bar(draw, ImVec2(left, barTop), ImVec2(barRight, barTop + 14.f * k),
        plate.Slider() ? plate.Slider()->FillAmount() : 0.f, IM_COL32(110, 205, 80, 255));
    DrawRichText(draw, ImVec2(left, barTop + 18.f * k), 15.f * k, IM_COL32(110, 90, 70, 255),
                 TextOf(plate.CompliteText()));
}

}  // namespace

void DrawLevelMap(const engine::Engine& engine, float pixelsPerPoint, ControlsCover& cover) {
    // The open map: the panel holding the plates.
    const engine::GameObject* panel = nullptr;
    // The first active plate that has a parent decides the panel; returning false ends the search.
    ForEachActive<LevelPlate>(engine, [&](LevelPlate& plate) {
        if (const engine::Transform* parent = plate.transform().Parent()) panel = &parent->gameObject();
        return panel == nullptr;
    });
    if (!panel) return;
    std::vector<const LevelPlate*> plates;
    std::vector<engine::Button*> others;
    // Only direct children are looked at, and an object with both a plate and a button counts as a
    // plate.
    for (const engine::Transform* child : panel->transform().Children()) {
        const engine::GameObject& object = child->gameObject();
        if (!object.ActiveInHierarchy()) continue;
        if (const LevelPlate* plate = object.GetComponent<LevelPlate>()) plates.push_back(plate);
        else if (engine::Button* button = object.GetComponent<engine::Button>()) others.push_back(button);
    }

    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const float k = TextScale(io.DisplaySize);
    draw.AddRectFilled(ImVec2(0.f, 0.f), io.DisplaySize, IM_COL32(0, 0, 0, 120));
    constexpr float kTitle = 64.f, kRow = 104.f, kGap = 10.f;
    const float width = std::min(680.f * k, io.DisplaySize.x - 20.f);
    // Five plates at k = 1 need 64 + 5 * 114 + 10 = 644 points; a window 600 high offers 580, so
    // everything vertical shrinks to about 0.9.
    const float fullHeight = (kTitle + (kRow + kGap) * static_cast<float>(plates.size()) + 10.f) * k;
    // Many levels on a small window: the rows shrink to fit.
    const float fit = std::min(1.f, (io.DisplaySize.y - 20.f) / fullHeight);
    // The card's width and side margins keep `k`; heights and the rows' contents use `rk`.
    const float rk = k * fit, height = fullHeight * fit;
    const ImVec2 low(0.5f * (io.DisplaySize.x - width), std::max(10.f, 0.5f * (io.DisplaySize.y - height)));
    const ImVec2 high(low.x + width, low.y + height);
    Card(draw, low, high, kPanelPaper, kPanelEdge, 16.f * k);
    DrawRichText(draw, ImVec2(low.x + 18.f * k, low.y + 14.f * rk), 30.f * rk, kPanelInk, "Farms", Weight::Bold);

    float x = high.x - 12.f * k;
    for (engine::Button* button : others) {
        const float side = 42.f * rk;
        PlaceButton(draw, *button, ImVec2(x - side, low.y + 12.f * rk), ImVec2(x, low.y + 12.f * rk + side),
                    Caption(*button, "X"), IM_COL32(240, 110, 90, 255), 22.f * rk, pixelsPerPoint);
        x -= side + 8.f * k;
    }
    for (std::size_t i = 0; i < plates.size(); ++i) {
        // At rk = 1 the third row starts 64 + 2 * 114 = 292 points below the card's top.
        const float top = low.y + (kTitle + (kRow + kGap) * static_cast<float>(i)) * rk;
        Row(draw, *plates[i], i, ImVec2(low.x + 12.f * k, top), ImVec2(high.x - 12.f * k, top + kRow * rk), rk,
            pixelsPerPoint);
    }
    cover.Add({low.x * pixelsPerPoint, low.y * pixelsPerPoint}, {high.x * pixelsPerPoint, high.y * pixelsPerPoint});
    cover.modal = panel;
}

}  // namespace client
