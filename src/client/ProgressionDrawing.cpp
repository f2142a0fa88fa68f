/*
 * Draws the quest panel, the reward banner and pop-ups, the test advertisement and the tutorial's
 * ground lines with ImGui, giving the shown buttons their places through PlaceButton. Cards add
 * their area to the ControlsCover, and a full pop-up also sets its modal or held mark, which
 * decides what else may be drawn. DrawQuestPanel must run before DrawRewardMenus in a frame: it
 * records its rectangle in questPanelLow and questPanelHigh, and the banner keeps clear of that.
 * Layout is in points scaled by k, while the cover and the projection work in pixels.
 */
#include "client/ProgressionDrawing.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "client/Fonts.h"
#include "client/RichText.h"
#include "client/SceneQuery.h"
#include "client/Widgets.h"
#include "platform/core/Transform.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LevelPlate.h"
#include "presentation/Progressbar.h"
#include "presentation/WelcomeBackCard.h"
#include "frame/ads/AdService.h"
#include "progression/BonusRewardMenu.h"
#include "progression/GroundArrowTutorPointer.h"
#include "progression/QuestPanel.h"
#include "progression/RewardMenu.h"
#include "progression/SwitchCarRewardMenu.h"

namespace client {

namespace {

constexpr ImU32 kQuestCard = IM_COL32(34, 40, 54, 228);
constexpr ImU32 kQuestEdge = IM_COL32(255, 214, 90, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kDim = IM_COL32(0, 0, 0, 120);
// In points and not scaled by k. The quest panel and the reward banner share it, so either one
// stands equally far from the window's lower edge when it is alone there.
constexpr float kBottomMargin = 12.f;

// Where the quest panel was laid out this frame, in points (empty when it was not drawn).
ImVec2 questPanelLow, questPanelHigh;

// The lowest edge of the HUD's buttons in the top part of the window that
// reach into [left, right], plus a gap (10 points when there are none).
float BelowHudButtons(const engine::Engine& engine, float pixelsPerPoint, float left, float right) {
    const ImGuiIO& io = ImGui::GetIO();
    // This start value is also the answer for "no buttons": DrawQuestPanel reads a result above 10
    // as buttons being in the way, so the two numbers must change together.
    float top = 10.f;
    ForEachActive<engine::Button>(engine, [&](engine::Button& button) {
        // A button counts when its top lies in the upper 40% of the window and its width touches
        // the range, so in a window 600 points high one starting at y 250 is passed over. One at y
        // 20 that is 40 high gives 20 + 40 + 10 = 70.
        const engine::Vector2 at = button.ScreenPosition() / pixelsPerPoint, size = button.ScreenSize() / pixelsPerPoint;
        if (!button.IsActiveAndEnabled() || size.x <= 0.f || at.y > 0.4f * io.DisplaySize.y || at.x + size.x < left ||
            at.x > right || !IsHudButton(engine, button))
            return true;
        top = std::max(top, at.y + size.y + 10.f);
        return true;
    });
    return top;
}

// Where the farmer stands on the window, from his feet to above his head, in
// points from the top (nothing when he is not in view).
bool FarmerOnScreen(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint, float& top,
                    float& bottom) {
    const ImGuiIO& io = ImGui::GetIO();
    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    bool found = false;
    // The farmer is taken to be the first renderer marked KeepInSight whose feet and a point 2.2
    // units above them both project. The out values are written only then, so a caller must check
    // the result before using them.
    ForEachActive<engine::Renderer>(engine, [&](engine::Renderer& renderer) {
        if (!renderer.KeepInSight()) return true;
        const engine::Vector3 feet = renderer.transform().Position();
        engine::Vector2 low, high;
        if (!Project(viewProjection, feet, width, height, low) ||
            !Project(viewProjection, feet + engine::Vector3{0.f, 2.2f, 0.f}, width, height, high))
            return true;
        // Project counts y from the bottom, so the larger y is the nearer to the top. At one pixel
        // per point in a window 600 high, feet at 200 and head at 320 give top 280 and bottom 400.
        top = io.DisplaySize.y - std::max(low.y, high.y) / pixelsPerPoint;
        bottom = io.DisplaySize.y - std::min(low.y, high.y) / pixelsPerPoint;
        found = true;
        return false;
    });
    return found;
}

// Gives null for a null object as well as for one without a Button, so callers need to test just
// the result.
engine::Button* ButtonOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

// Scales without flipping: the cover's rectangles keep ImGui's y from the top, unlike the points
// that come out of Project.
engine::Vector2 ToPixels(ImVec2 p, float pixelsPerPoint) { return {p.x * pixelsPerPoint, p.y * pixelsPerPoint}; }

// A missing Text reads the same as an empty one. The view owns nothing, so it should not be kept
// beyond the drawing it is made for.
std::string_view TextOf(const engine::Text* text) { return text ? std::string_view(text->text()) : std::string_view(); }

// The caption a button carries (a Text on it), or `fallback`.
std::string_view Caption(const engine::Button& button, std::string_view fallback) {
    const engine::Text* text = button.gameObject().GetComponent<engine::Text>();
    return text && !text->text().empty() ? std::string_view(text->text()) : fallback;
}

void DimTheScene(ImDrawList& draw) {
    const ImGuiIO& io = ImGui::GetIO();
    draw.AddRectFilled(ImVec2(0.f, 0.f), io.DisplaySize, kDim);
}

// One reward pop-up: a title, an icon, the money or the offer, a line of text
// and its controls in a row (those shown, in the order given).
struct Popup {
    const char* title = "";
    // These views borrow their characters, so the strings behind them must live until DrawPopup
    // returns.
    std::string_view sprite;
    std::string_view money;        // "+120": drawn after the coin
    std::string_view description;  // rich text
    struct Control {
        engine::Button* button;
        std::string_view caption;
        ImU32 fill;
    };
    Control controls[4] = {};
    int count = 0;
    void Add(engine::Button* button, std::string_view caption, ImU32 fill) {
        // A button that is null, inactive or disabled leaves no gap in the row, and a fifth is
        // dropped because the array holds four.
        if (button && button->IsActiveAndEnabled() && count < 4) controls[count++] = {button, caption, fill};
    }
};

// `root` holds the pop-up's controls; without one the card holds the window.
void DrawPopup(const Popup& popup, const engine::GameObject* root, float pixelsPerPoint, ControlsCover& cover) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const float k = TextScale(io.DisplaySize);
    // Goes in before the card, since ImGui paints a list in the order it was filled and the
    // dimming would otherwise lie over the card.
    DimTheScene(draw);
    const float width = std::min(460.f * k, io.DisplaySize.x - 24.f);
    const bool hasMoney = !popup.money.empty();
    const float height = (hasMoney ? 300.f : 250.f) * k;
    // Centred, but kept 12 points below the window's top, so in a window too short for the card it
    // is the lower part that runs out of view and the title stays readable.
    const ImVec2 low(0.5f * (io.DisplaySize.x - width), std::max(12.f, 0.5f * (io.DisplaySize.y - height)));
    const ImVec2 high(low.x + width, low.y + height);
    Card(draw, low, high, kPanelPaper, kPanelEdge, 16.f * k);
    const float cx = 0.5f * (low.x + high.x);

    // y is the top edge of the next item and moves down as each is drawn. The button row does not
    // follow it but is measured up from the card's lower edge, so it stays put when the texts
    // change size.
    float y = low.y + 16.f * k;
    const float titleSize = FitRichText(30.f * k, width - 24.f, popup.title, Weight::Bold);
    const ImVec2 title = MeasureRichText(titleSize, popup.title, Weight::Bold);
    DrawRichText(draw, ImVec2(cx - 0.5f * title.x, y), titleSize, kPanelInk, popup.title, Weight::Bold);
    y += title.y + 14.f * k;

    const float iconRadius = 34.f * k;
    SpriteIcon(draw, ImVec2(cx, y + iconRadius), iconRadius, popup.sprite);
    y += 2.f * iconRadius + 10.f * k;

    if (hasMoney) {
        std::string line = "<sprite=0>";
        line.append(popup.money);
        const float size = 38.f * k;
        const ImVec2 extent = MeasureRichText(size, line, Weight::Bold);
        DrawRichText(draw, ImVec2(cx - 0.5f * extent.x, y), size, IM_COL32(60, 140, 40, 255), line, Weight::Bold);
        y += extent.y + 10.f * k;
    }
    const float textSize = FitRichText(20.f * k, width - 28.f, popup.description);
    const ImVec2 text = MeasureRichText(textSize, popup.description);
    DrawRichText(draw, ImVec2(cx - 0.5f * text.x, y), textSize, kPanelInk, popup.description);

    const float buttonHeight = 52.f * k, gap = 14.f * k;
    // The buttons share the width left after a gap on each side of them, up to 170 * k each. On a
    // card 460 wide at k = 1, two could have (460 - 42) / 2 = 209 and get 170, while three get
    // (460 - 56) / 3, about 134. The max keeps a pop-up without controls from dividing by zero.
    const float buttonWidth = std::min(170.f * k, (width - gap * static_cast<float>(popup.count + 1)) /
                                                      static_cast<float>(std::max(popup.count, 1)));
    const float rowWidth = buttonWidth * static_cast<float>(popup.count) + gap * static_cast<float>(popup.count - 1);
    float x = cx - 0.5f * rowWidth;
    const float top = high.y - buttonHeight - 18.f * k;
    for (int i = 0; i < popup.count; ++i) {
        const Popup::Control& c = popup.controls[i];
        PlaceButton(draw, *c.button, ImVec2(x, top), ImVec2(x + buttonWidth, top + buttonHeight), c.caption, c.fill,
                    22.f * k, pixelsPerPoint);
        x += buttonWidth + gap;
    }
    cover.Add(ToPixels(low, pixelsPerPoint), ToPixels(high, pixelsPerPoint));
    // Both marks are assigned, not merged, so the pop-up drawn last decides them. DrawRewardMenus
    // reads modal to hold back the pop-ups that would come after.
    cover.modal = root;
    cover.held = root == nullptr;
}

// A quest's reward as a banner over the scene, not a card in its middle: it
// dims nothing and holds no clicks but its own, lies in a band at the top (below
// the HUD's buttons and a quest panel there) or, when the farmer stands there,
// at the bottom (above a quest panel there), and, when it takes the reward by
// itself, runs down a bar along its lower edge.
void DrawRewardBanner(const engine::Engine& engine, RewardMenu& menu, const Mat4& viewProjection, float pixelsPerPoint,
                      float bottomTaken, ControlsCover& cover) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const float k = TextScale(io.DisplaySize);
    const float width = std::min(560.f * k, io.DisplaySize.x - 20.f), height = 96.f * k;
    const float left = 0.5f * (io.DisplaySize.x - width), right = left + width;
    float top = BelowHudButtons(engine, pixelsPerPoint, left, right);
    // The two corners are equal when no quest panel was drawn this frame. A panel in the upper
    // half pushes the banner to 8 points below it; one in the lower half is handled through
    // bottomTaken.
    if (questPanelHigh.y > questPanelLow.y && questPanelLow.y < 0.5f * io.DisplaySize.y)
        top = std::max(top, questPanelHigh.y + 8.f);
    // The banner's top edge if it goes to the bottom. In a window 800 high at k = 1 that is 800 -
    // 12 - 8 - 96 = 684, or 598 when a quest panel has taken 98 there.
    const float bottomTop = io.DisplaySize.y - std::max(bottomTaken, kBottomMargin) - 8.f - height;
    float farmerTop = 0.f, farmerBottom = 0.f;
    if (FarmerOnScreen(engine, viewProjection, pixelsPerPoint, farmerTop, farmerBottom)) {
        // Measures how many points of the farmer's height a banner at y would hide; sideways
        // position is not considered. The banner moves down only if that hides less of him, so a
        // tie leaves it at the top. With the banner at 70 to 166 and the farmer at 150 to 260 the
        // overlap is 16, and a place at 684 with none wins.
        const auto overlap = [&](float y) { return std::max(0.f, std::min(y + height, farmerBottom) - std::max(y, farmerTop)); };
        if (overlap(top) > 0.f && overlap(bottomTop) < overlap(top)) top = bottomTop;
    }
    const ImVec2 low(left, top), high(right, top + height);
    Card(draw, low, high, kPanelPaper, kPanelEdge, 14.f * k);

    const float pad = 10.f * k;
    const float iconRadius = 28.f * k;
    SpriteIcon(draw, ImVec2(low.x + pad + iconRadius, low.y + 0.5f * height), iconRadius,
               menu.QuestIcon() ? std::string_view(menu.QuestIcon()->Sprite()) : std::string_view());
    const float textLeft = low.x + 2.f * pad + 2.f * iconRadius;
    const float buttonWidth = 130.f * k, buttonHeight = 52.f * k;
    const ImVec2 buttonLow(high.x - pad - buttonWidth, low.y + 0.5f * (height - buttonHeight));
    if (engine::Button* collect = ButtonOf(menu.ButtonReward()); collect && collect->IsActiveAndEnabled())
        PlaceButton(draw, *collect, buttonLow, ImVec2(buttonLow.x + buttonWidth, buttonLow.y + buttonHeight),
                    Caption(*collect, "Collect"), kCollectGreen, 20.f * k, pixelsPerPoint);
    // Runs to the button's place whether or not a button was drawn there, so the text does not
    // change size when the button comes or goes.
    const float textWidth = buttonLow.x - pad - textLeft;
    std::string headline = "Quest complete!";
    if (const std::string_view money = TextOf(menu.RewardMoney()); !money.empty()) {
        headline += "  <sprite=0>";
        headline.append(money);
    }
    const float headSize = FitRichText(24.f * k, textWidth, headline, Weight::Bold);
    DrawRichText(draw, ImVec2(textLeft, low.y + pad), headSize, kPanelInk, headline, Weight::Bold);
    const std::string_view description = TextOf(menu.RewardDescription());
    const float textSize = FitRichText(18.f * k, textWidth, description);
    DrawRichText(draw, ImVec2(textLeft, low.y + pad + headSize + 6.f * k), textSize, kPanelInk, description);
    // A wait of zero or less draws no bar, which also keeps the division below from a zero. With a
    // wait of 3 and 1.5 left the share is 0.5, so the bar shrinks as the time runs out.
    if (const float after = menu.CollectByItselfAfter(); after > 0.f) {
        const float share = std::clamp(menu.CollectsByItselfIn() / after, 0.f, 1.f);
        Bar(draw, ImVec2(low.x + 14.f * k, high.y - 7.f * k), ImVec2(high.x - 14.f * k, high.y - 3.f * k), share,
            IM_COL32(110, 200, 80, 255));
    }
    // Only the area is added. The modal and held marks stay as they were, so a bonus or car pop-up
    // can still be drawn in the same frame.
    cover.Add(ToPixels(low, pixelsPerPoint), ToPixels(high, pixelsPerPoint));
}

// A ground line as it lies on the ground: a pale band from the player's end to
// the far end, chevrons running along it towards the target, a head at the far end.
void DrawGroundLine(ImDrawList& draw, const GroundArrowTutorPointer& pointer, const Mat4& viewProjection,
                    float pixelsPerPoint) {
    const ImGuiIO& io = ImGui::GetIO();
    const float width = io.DisplaySize.x * pixelsPerPoint, height = io.DisplaySize.y * pixelsPerPoint;
    // The pointer's points are numbered from the target: 0 is the far end and 1 the player's.
    const engine::Vector3 near = pointer.Point(1), far = pointer.Point(0);
    const engine::Vector3 along = far - near;
    const float length = along.Magnitude();
    // Ends that nearly meet give no direction to draw in, and the division by length further down
    // relies on this check.
    if (length < 0.05f) return;
    // Takes a world point to ImGui's points from the top left. On false, out has not been set, so
    // each caller gives up the shape that needed it.
    const auto screen = [&](engine::Vector3 world, ImVec2& out) {
        engine::Vector2 p;
        if (!Project(viewProjection, world, width, height, p)) return false;
        out = ImVec2(p.x / pixelsPerPoint, io.DisplaySize.y - p.y / pixelsPerPoint);
        return true;
    };
    // A band on the ground, as wide in the world everywhere (narrower far off).
    const engine::Vector3 side = engine::Vector3{-along.z, 0.f, along.x}.Normalized() * 0.28f;
    // Of length one, so near + forward * a lies a units along the line.
    const engine::Vector3 forward = along / length;
    constexpr int kSteps = 24;
    for (int i = 0; i < kSteps; ++i) {
        const float a = length * static_cast<float>(i) / kSteps, b = length * static_cast<float>(i + 1) / kSteps;
        ImVec2 q[4];
        // The first piece with a corner that cannot be projected ends the whole line, chevrons and
        // head included; the pieces already added stay.
        if (!screen(near + forward * a + side, q[0]) || !screen(near + forward * b + side, q[1]) ||
            !screen(near + forward * b - side, q[2]) || !screen(near + forward * a - side, q[3]))
            return;
        draw.AddQuadFilled(q[0], q[1], q[2], q[3], IM_COL32(255, 255, 255, 70));
    }
    // Chevrons every metre, running towards the target.
    const float shift = std::fmod(static_cast<float>(ImGui::GetTime()) * 1.5f, 1.f);
    // The shift grows by 1.5 a second and wraps at 1, which is also the spacing, so a chevron
    // reaches the next one's starting place as the wrap comes and the motion looks unbroken. At
    // time 2.5 it is 0.75, giving chevrons at 0.75, 1.75 and so on. They stop 0.6 before the end,
    // where the head's base lies.
    for (float d = shift; d < length - 0.6f; d += 1.f) {
        ImVec2 tip, left, right;
        const engine::Vector3 at = near + forward * d;
        // Unlike a piece of the band, a chevron that cannot be projected is skipped alone and the
        // next one is still tried.
        if (!screen(at + forward * 0.35f, tip) || !screen(at + side * 0.9f, left) || !screen(at - side * 0.9f, right))
            continue;
        const ImVec2 points[3] = {left, tip, right};
        draw.AddPolyline(points, 3, IM_COL32(255, 214, 60, 235), ImDrawFlags_None, 5.f);
    }
    // The head at the far end.
    ImVec2 tip, left, right;
    // The head reaches 0.2 past the far end, and its base is 0.56 to either side, twice the band's
    // half width. It is drawn only if all three corners project.
    if (screen(far + forward * 0.2f, tip) && screen(far - forward * 0.6f + side * 2.f, left) &&
        screen(far - forward * 0.6f - side * 2.f, right)) {
        draw.AddTriangleFilled(left, tip, right, IM_COL32(255, 200, 40, 245));
        draw.AddTriangle(left, tip, right, IM_COL32(140, 90, 20, 255), 2.f);
    }
}

}  // namespace

void DrawTutorPointers(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint) {
    // The background list is painted beneath ImGui's windows, so the lines do not cover an open
    // menu.
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    ForEachActive<GroundArrowTutorPointer>(engine, [&](GroundArrowTutorPointer& pointer) {
        if (pointer.IsActiveAndEnabled() && pointer.InProcess())
            DrawGroundLine(draw, pointer, viewProjection, pixelsPerPoint);
        return true;
    });
}

// Returns how many points it takes from the window's lower edge, margin included, or 0 when it is
// at the top or not drawn. At k = 1 a quest panel at the bottom gives 86 + 12 = 98. The first
// active panel and the first active bar are used, and either alone is enough for a card.
float DrawQuestPanel(const engine::Engine& engine, float pixelsPerPoint, ControlsCover& cover) {
    const QuestPanel* panel = nullptr;
    ForEachActive<QuestPanel>(engine, [&](QuestPanel& p) {
        panel = &p;
        return false;
    });
    const Progressbar* bar = nullptr;
    ForEachActive<Progressbar>(engine, [&](Progressbar& b) {
        bar = &b;
        return false;
    });
    // Cleared before the early return, so that a panel gone since the last frame does not still
    // push the banner aside.
    questPanelLow = questPanelHigh = ImVec2(0.f, 0.f);
    if (!panel && !bar) return 0.f;

    // Over the scene and its labels, under the menus and pop-ups the HUD opens.
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const float k = TextScale(io.DisplaySize);
    const float width = std::min(540.f * k, io.DisplaySize.x - 20.f);
    // A window too narrow for the panel beside the menu buttons has it below
    // them; held upright (a phone), at the bottom instead: below the buttons
    // it lay over the farmer, who stands in the middle.
    const float left0 = 0.5f * (io.DisplaySize.x - width);
    float top = BelowHudButtons(engine, pixelsPerPoint, left0, left0 + width);
    const float height = (panel ? 86.f : 34.f) * k;
    // With no buttons in the way top is still 10, so even an upright window keeps the panel at the
    // top then.
    const bool atBottom = top > 10.f && io.DisplaySize.y > io.DisplaySize.x;
    if (atBottom) top = io.DisplaySize.y - kBottomMargin - height;
    const ImVec2 low(left0, top), high(low.x + width, top + height);
    questPanelLow = low;
    questPanelHigh = high;
    Card(draw, low, high, kQuestCard, kQuestEdge, 14.f * k);

    const float pad = 12.f * k;
    // left and right close in as the icon and the button take their places; the text and the bar
    // then fill what remains between them.
    float left = low.x + pad;
    float right = high.x - pad;
    if (panel) {
        const float iconRadius = 24.f * k;
        const engine::Image* icon = panel->QuestImage();
        SpriteIcon(draw, ImVec2(left + iconRadius, low.y + pad + iconRadius), iconRadius,
                   icon ? std::string_view(icon->Sprite()) : std::string_view());
        left += 2.f * iconRadius + pad;

        // The quest's button, or the reward's with the count of rewards waiting.
        const float side = 58.f * k;
        const ImVec2 buttonLow(right - side, low.y + 0.5f * (height - side)), buttonHigh(right, buttonLow.y + side);
        engine::Button* go = ButtonOf(panel->QuestButton());
        engine::Button* take = ButtonOf(panel->CompleteButton());
        // Under an open menu the panel's button is out of reach: a click there is the menu's.
        const engine::Vector2 centre = ToPixels(ImVec2(0.5f * (buttonLow.x + buttonHigh.x), 0.5f * (buttonLow.y + buttonHigh.y)),
                                                pixelsPerPoint);
        // The cover holds what was added before this call. The panel's own area goes in at the
        // very end, so it cannot count as covering its own button.
        const bool covered = cover.Contains(centre);
        const auto place = [&](engine::Button& button, std::string_view caption, ImU32 fill) {
            if (covered) {
                // The empty rectangle takes away the place the button had from an earlier frame,
                // so a click there no longer presses it, while the face is still drawn to keep the
                // panel's look.
                button.SetScreenRect({}, {});
                ButtonFace(draw, buttonLow, buttonHigh, caption, fill, 18.f * k, button.Interactable());
            } else {
                PlaceButton(draw, button, buttonLow, buttonHigh, caption, fill, 18.f * k, pixelsPerPoint);
            }
            right = buttonLow.x - pad;
        };
        bool placed = false;
        // There is one place for two buttons, and a reward ready to take goes before the quest's
        // own button.
        if (take && take->IsActiveAndEnabled()) {
            place(*take, Caption(*take, "Take"), kCollectGreen);
            placed = true;
        } else if (go && go->IsActiveAndEnabled()) {
            place(*go, Caption(*go, "Go"), kDoubleGold);
            placed = true;
        }
        // The rewards waiting, on whichever button shows.
        const std::string count = panel->CompletedQuestsCout();
        // The count comes as text, so none waiting may be an empty string or "0"; neither gets a
        // badge.
        if (placed && !count.empty() && count != "0")
            CountBadge(draw, ImVec2(buttonHigh.x - 4.f, buttonLow.y + 4.f), 12.f * k, count);
        const std::string text = panel->Text();
        const float size = FitRichText(22.f * k, right - left, text, Weight::Bold);
        DrawRichText(draw, ImVec2(left, low.y + pad + 2.f * k), size, kWhite, text, Weight::Bold);
    }
    if (bar) {
        const float barHeight = 22.f * k;
        // With a panel the bar lies between the icon and the button, under the text; without one
        // it spans the card inside its padding.
        const ImVec2 barLow(left, high.y - pad - barHeight), barHigh(right, high.y - pad);
        Bar(draw, barLow, barHigh, bar->Value(), IM_COL32(110, 205, 80, 255));
        const std::string_view label = TextOf(bar->ProgressText());
        if (!label.empty()) {
            const float size = 17.f * k;
            const ImVec2 extent = MeasureRichText(size, label, Weight::Bold);
            DrawRichText(draw, ImVec2(0.5f * (barLow.x + barHigh.x - extent.x), 0.5f * (barLow.y + barHigh.y - extent.y)),
                         size, kWhite, label, Weight::Bold);
        }
    }
    cover.Add(ToPixels(low, pixelsPerPoint), ToPixels(high, pixelsPerPoint));
    return atBottom ? height + kBottomMargin : 0.f;
}

void DrawRewardMenus(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint, float bottomTaken,
                     ControlsCover& cover) {
    // The order here sets what wins. A welcome-back card that marks the cover modal ends the
    // function before the rest. The banner sets no mark, so a bonus may appear along with it, and
    // a modal bonus holds back the car menu. In each search, returning false stops at the first
    // one shown.
    ForEachActive<WelcomeBackCard>(engine, [&](WelcomeBackCard& card) {
        if (!card.Shown()) return true;
        Popup popup;
        popup.title = "Welcome back!";
        popup.sprite = "Money";
        popup.description = card.Line();
        if (engine::Button* collect = card.CollectButton()) popup.Add(collect, Caption(*collect, "Collect"), kCollectGreen);
        DrawPopup(popup, card.Panel(), pixelsPerPoint, cover);
        return false;
    });
    // Under a card that holds the window (the level map) a banner would only wait.
    if (cover.modal) return;
    ForEachActive<RewardMenu>(engine, [&](RewardMenu& menu) {
        if (!Shown(menu.RewardPanel())) return true;
        DrawRewardBanner(engine, menu, viewProjection, pixelsPerPoint, bottomTaken, cover);
        return false;
    });
    ForEachActive<BonusRewardMenu>(engine, [&](BonusRewardMenu& menu) {
        if (!Shown(menu.RewardPanel())) return true;
        Popup popup;
        popup.title = "Bonus!";
        popup.sprite = menu.QuestIcon() ? std::string_view(menu.QuestIcon()->Sprite()) : std::string_view();
        popup.description = TextOf(menu.RewardDescription());
        if (engine::Button* twice = menu.ButtonReward()) popup.Add(twice, Caption(*twice, "x2 (ad)"), kDoubleGold);
        if (engine::Button* plain = menu.ButtonIntersition()) popup.Add(plain, Caption(*plain, "Take"), kCollectGreen);
        DrawPopup(popup, menu.RewardPanel(), pixelsPerPoint, cover);
        return false;
    });
    // Checked again because a bonus pop-up may have set it just above, and a second card would be
    // drawn over it in the middle of the window.
    if (cover.modal) return;
    ForEachActive<SwitchCarRewardMenu>(engine, [&](SwitchCarRewardMenu& menu) {
        engine::GameObject* panel = menu.RewardPanel();
        if (!Shown(panel)) return true;
        Popup popup;
        popup.title = "The car is waiting";
        popup.sprite = "Money";
        // The controls are found among the panel's direct children; a button nested deeper is not
        // offered. One without a caption of its own shows its object's name.
        for (engine::Transform* child : panel->transform().Children())
            if (engine::Button* button = child->gameObject().GetComponent<engine::Button>())
                popup.Add(button, Caption(*button, child->gameObject().Name()), kCollectGreen);
        DrawPopup(popup, panel, pixelsPerPoint, cover);
        return false;
    });
}

void DrawAdvertisement(float pixelsPerPoint, ControlsCover& cover) {
    // The cast gives null for any other kind of ad service, so this card appears only for the test
    // one.
    const auto* test = dynamic_cast<const TestAdService*>(&Ads::Service());
    if (!test || !test->Playing()) return;
    Popup popup;
    popup.title = "Advertisement";
    popup.sprite = "Money";
    // Rounded up, so 2.1 seconds left reads as 3 and the count does not show 0 while time remains.
    // The string is a local because the pop-up only borrows it.
    const std::string line = "Your reward in " + std::to_string(static_cast<int>(std::ceil(test->SecondsLeft()))) + " s";
    popup.description = line;
    // No root is passed, so the card sets held and leaves modal null: it has no button to press
    // and goes once the service stops playing.
    DrawPopup(popup, nullptr, pixelsPerPoint, cover);
}

}  // namespace client
