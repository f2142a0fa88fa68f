#include "client/Controls.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "client/Fonts.h"
#include "client/RichText.h"
#include "client/PanelButtons.h"
#include "client/SceneQuery.h"
#include "client/Widgets.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/RichText.h"
#include "presentation/tapMenu.h"
#include "upgrades/UpgradePanel.h"
#include "upgrades/UpgradePlate.h"

namespace client {

namespace {

constexpr ImU32 kInk = IM_COL32(45, 32, 20, 255);
constexpr ImU32 kPaper = IM_COL32(250, 242, 222, 245);
constexpr ImU32 kEdge = IM_COL32(120, 84, 50, 255);
constexpr ImU32 kBadge = IM_COL32(225, 45, 40, 255);

// "HenHouse" -> "Hen House".
std::string Title(const std::string& name) {
    std::string title;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A space goes in only where a capital follows a small letter, so a run of capitals stays
        // whole: "ABTest" is unchanged.
        if (i > 0 && name[i] >= 'A' && name[i] <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') title += ' ';
        title += name[i];
    }
    return title == "Player" ? "Farmer" : title;
}

void Badge(ImDrawList& draw, ImVec2 at) {
    draw.AddCircleFilled(at, 7.f, kBadge, 16);
    draw.AddCircle(at, 7.f, IM_COL32(255, 255, 255, 255), 16, 2.f);
}

// Both ends of the text are passed because a string_view need not end in a null character.
void Write(ImDrawList& draw, float size, ImVec2 at, ImU32 ink, std::string_view text) {
    draw.AddText(Font(size), size, at, ink, text.data(), text.data() + text.size());
}

// Measures with the font and size that Write uses, so centred and right-aligned text lands where
// it was computed; a wrap width of 0 keeps it on one line.
ImVec2 Extent(float size, std::string_view text) {
    return Font(size)->CalcTextSizeA(size, 1000.f, 0.f, text.data(), text.data() + text.size());
}

// Paints shadow, face, border and caption in that order, each over the last. A button that is not
// interactable turns grey but keeps its place.
void Face(ImDrawList& draw, const engine::Button& button, ImVec2 low, ImVec2 high, std::string_view caption, ImU32 fill,
          float textSize) {
    const bool live = button.Interactable();
    draw.AddRectFilled(ImVec2(low.x + 2.f, low.y + 3.f), ImVec2(high.x + 2.f, high.y + 3.f), IM_COL32(0, 0, 0, 60), 6.f);
    draw.AddRectFilled(low, high, live ? fill : IM_COL32(170, 165, 155, 255), 6.f);
    draw.AddRect(low, high, live ? kEdge : IM_COL32(120, 115, 108, 255), 6.f, 0, 2.f);
    // Captions are game labels: a price carries the coin sprite.
    const ImVec2 size = MeasureRichText(textSize, caption);
    // Splits the spare room evenly: on a face from x 100 to 210, a caption 50 wide starts at 130.
    DrawRichText(draw, ImVec2(0.5f * (low.x + high.x - size.x), 0.5f * (low.y + high.y - size.y)), textSize,
                 live ? kInk : IM_COL32(90, 86, 80, 255), caption);
}

// One track of a plate: its name, the level reached and the price button, in
// a row `width` wide from `at`, laid out at scale `k`. Its button takes clicks
// only while wholly between `shownTop` and `shownBottom` (the menu scrolls).
void Track(ImDrawList& draw, const UpgradePanel* panel, const char* name, ImVec2 at, float width, float k,
           float pixelsPerPoint, float shownTop, float shownBottom) {
    if (!panel || !Shown(&panel->gameObject())) return;
    const float text = 14.f * k;
    Write(draw, text, at, kInk, name);
    if (const engine::Text* level = panel->LevelText()) {
        std::string shown = PlainText(level->text());
        // Digits alone get the prefix, so "3" becomes "Lv 3", while other wording stays as it is.
        // The empty test is needed because the search finds nothing in an empty string either.
        if (!shown.empty() && shown.find_first_not_of("0123456789") == std::string::npos) shown = "Lv " + shown;
        Write(draw, text, ImVec2(at.x + 80.f * k, at.y), IM_COL32(90, 70, 50, 255), shown);
    }
    // The button box is 110 by 28 at scale 1, flush with the row's right end and starting 5 above
    // the text.
    const ImVec2 low(at.x + width - 110.f * k, at.y - 5.f * k), high(at.x + width, at.y + 23.f * k);
    engine::Button* buy = panel->ButtonMoney();
    if (buy && Shown(&buy->gameObject())) {
        const std::string_view price = panel->ButtonText() ? std::string_view(panel->ButtonText()->text()) : "Buy";
        Face(draw, *buy, low, high, price, IM_COL32(120, 200, 95, 255), text);
        // Laid out here, so this is where a click or a tap presses it.
        if (low.y >= shownTop && high.y <= shownBottom)
            buy->SetScreenRect({low.x * pixelsPerPoint, low.y * pixelsPerPoint},
                               {(high.x - low.x) * pixelsPerPoint, (high.y - low.y) * pixelsPerPoint});
        else
            buy->SetScreenRect({}, {});  // scrolled out of sight
    } else {
        // With no price button showing, a mark takes its place; MAX wins if both markers are
        // shown, and neither leaves it blank.
        const bool maxed = Shown(panel->MaxedMoney());
        const char* mark = maxed ? "MAX" : Shown(panel->FreeMoney()) ? "Free" : "";
        Write(draw, text, ImVec2(0.5f * (low.x + high.x - Extent(text, mark).x), at.y),
              maxed ? IM_COL32(200, 60, 40, 255) : kInk, mark);
    }
    if (Shown(panel->Notification())) Badge(draw, ImVec2(high.x, low.y));
}

// The plates of one open menu (the children of `menu` that are plates), in
// sibling order. The text keeps its size on a small window: a window narrower
// than the menu has each plate's title above its tracks instead of beside
// them, and a menu taller than the window scrolls.
bool Menu(ImDrawList& draw, const engine::Transform& menu, float pixelsPerPoint, ControlsCover& cover,
          MenuScroll& scroll) {
    std::vector<UpgradePlate*> plates;
    for (const engine::Transform* child : menu.Children()) {
        if (!child->gameObject().ActiveInHierarchy()) continue;
        if (UpgradePlate* plate = child->gameObject().GetComponent<UpgradePlate>()) plates.push_back(plate);
    }
    // False lets DrawControls go on looking for a menu at the next plate.
    if (plates.empty()) return false;
    const ImGuiIO& io = ImGui::GetIO();
    constexpr float kWidth = 420.f, kTop = 44.f, kMargin = 10.f;
    const bool narrow = io.DisplaySize.x - 2.f * kMargin < kWidth;
    // The scale is at least 1 and is capped so the menu fits between the margins: a window 650
    // wide leaves 630, which caps it at 1.5. When narrow, the scale stays 1 and the width shrinks
    // instead.
    const float k = narrow ? 1.f : std::min(std::max(1.f, TextScale(io.DisplaySize)), (io.DisplaySize.x - 2.f * kMargin) / kWidth);
    const float width = narrow ? io.DisplaySize.x - 2.f * kMargin : kWidth * k;
    // Owned plates hold two tracks; the others only say so, on one line.
    const float ownedRow = (narrow ? 100.f : 78.f) * k, lockedRow = 38.f * k;
    float content = 0.f;
    for (const UpgradePlate* plate : plates) content += plate->LockState() ? lockedRow : ownedRow;
    const float header = kTop * k, footer = 8.f * k;
    // At scale 1 in a wide window, three owned plates and a locked one need 3 * 78 + 38 = 272, or
    // 324 with header and footer. A window 300 high allows 280, so 228 of the list shows and the
    // scroll range is 44.
    const float height = std::min(header + content + footer, io.DisplaySize.y - 2.f * kMargin);
    const float shownHeight = height - header - footer;
    scroll.range = std::max(0.f, content - shownHeight);
    // Moving by nothing clamps the kept offset to the range just set, which may have shrunk since
    // the last frame.
    scroll.By(0.f);

    const ImVec2 low(0.5f * (io.DisplaySize.x - width), std::max(kMargin, 0.5f * (io.DisplaySize.y - height)));
    const ImVec2 high(low.x + width, low.y + height);
    draw.AddRectFilled(ImVec2(low.x + 4.f, low.y + 6.f), ImVec2(high.x + 4.f, high.y + 6.f), IM_COL32(0, 0, 0, 70), 10.f);
    draw.AddRectFilled(low, high, kPaper, 10.f);
    draw.AddRect(low, high, kEdge, 10.f, 0, 3.f);
    Write(draw, 24.f * k, ImVec2(low.x + 16.f * k, low.y + 10.f * k), kInk, "Upgrades");
    const std::string_view hint = "Tap Upgrades again to close";
    Write(draw, 12.f * k, ImVec2(high.x - 16.f * k - Extent(12.f * k, hint).x, low.y + 16.f * k), IM_COL32(130, 110, 90, 255),
          hint);

    const float shownTop = low.y + header, shownBottom = shownTop + shownHeight;
    // Cuts off rows that are scrolled partly out of the list; the PopClipRect after the loop must
    // stay paired with this.
    draw.PushClipRect(ImVec2(low.x, shownTop), ImVec2(high.x, shownBottom), true);
    float top = shownTop - scroll.offset;
    for (const UpgradePlate* plate : plates) {
        const bool locked = plate->LockState();
        draw.AddLine(ImVec2(low.x + 12.f * k, top), ImVec2(high.x - 12.f * k, top), IM_COL32(200, 180, 150, 255), 1.f);
        const std::string title = Title(plate->gameObject().Name());
        const ImVec2 titleAt(low.x + 16.f * k, top + 6.f * k);
        if (locked) {
            // Not built or hired yet: nothing to buy here.
            const ImU32 grey = IM_COL32(130, 120, 110, 255);
            Write(draw, 18.f * k, titleAt, grey, title);
            const std::string_view note = "not yet yours";
            Write(draw, 14.f * k, ImVec2(high.x - 16.f * k - Extent(14.f * k, note).x, top + 9.f * k), grey, note);
        } else {
            Write(draw, 18.f * k, titleAt, kInk, title);
            // Beside the title, or under it on a narrow window.
            const float trackLeft = narrow ? low.x + 24.f * k : low.x + 130.f * k;
            const float trackTop = narrow ? top + 38.f * k : top + 10.f * k;
            const float trackWidth = high.x - 16.f * k - trackLeft;
            Track(draw, plate->SpeedPanel(), "Speed", ImVec2(trackLeft, trackTop), trackWidth, k, pixelsPerPoint, shownTop,
                  shownBottom);
            // Both tracks fit an owned row: the second button ends at 10 + 34 + 23 = 67 of 78, or
            // at 38 + 34 + 23 = 95 of 100 when narrow.
            Track(draw, plate->CapacityPanel(), "Capacity", ImVec2(trackLeft, trackTop + 34.f * k), trackWidth, k,
                  pixelsPerPoint, shownTop, shownBottom);
        }
        // Has to advance by the same heights that content was summed from, or the scroll range
        // would no longer match the rows.
        top += locked ? lockedRow : ownedRow;
    }
    draw.PopClipRect();
    if (scroll.range > 0.f) {
        // Where the part shown lies in the whole list.
        const float barTop = shownTop + shownHeight * scroll.offset / content;
        // At the full offset the bar meets the list's end: with content 272, 228 shown and offset
        // 44, (44 + 228) / 272 is 1.
        const float barBottom = shownTop + shownHeight * (scroll.offset + shownHeight) / content;
        draw.AddRectFilled(ImVec2(high.x - 7.f, barTop), ImVec2(high.x - 3.f, barBottom), IM_COL32(150, 120, 90, 200), 2.f);
    }
    scroll.area = {{low.x * pixelsPerPoint, shownTop * pixelsPerPoint}, {high.x * pixelsPerPoint, shownBottom * pixelsPerPoint}};
    // The whole sheet goes into the cover, header included, while the scroll area above spans just
    // the list.
    cover.Add({low.x * pixelsPerPoint, low.y * pixelsPerPoint}, {high.x * pixelsPerPoint, high.y * pixelsPerPoint});
    return true;
}

}  // namespace

std::string PlainText(std::string_view text) { return RichText::Plain(text, "$"); }

// Needs a range of zero or more, since std::clamp is undefined when its upper bound is below the
// lower; Menu ensures that with its max.
void MenuScroll::By(float points) { offset = std::clamp(offset + points, 0.f, range); }

bool IsHudButton(const engine::Engine& engine, const engine::Button& button) {
    // The menus and panels lay out and draw their own buttons.
    return !button.gameObject().GetComponentInParent<UpgradePanel>() && !button.gameObject().GetComponentInParent<tapMenu>() &&
           !LaidOutByPanels(engine, button);
}

ControlsCover DrawControls(engine::Engine& engine, float pixelsPerPoint, MenuScroll& scroll) {
    ControlsCover cover;
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    // Buttons placed on the screen by the scene: the HUD's, laid out for a
    // 1280x720 window and scaled with this one's (where they are drawn is
    // where a click presses them).
    const float scale = HudScale(ImGui::GetIO().DisplaySize);
    ForEachActive<engine::Button>(engine, [&](engine::Button& button) {
        const engine::Vector2 size = button.LayoutSize() * scale;
        if (!button.IsActiveAndEnabled() || size.x <= 0.f || size.y <= 0.f) return true;
        if (!IsHudButton(engine, button)) return true;
        const engine::Vector2 at = button.LayoutPosition() * scale;
        button.SetScreenRect(at, size);
        const ImVec2 low(at.x / pixelsPerPoint, at.y / pixelsPerPoint);
        const ImVec2 high((at.x + size.x) / pixelsPerPoint, (at.y + size.y) / pixelsPerPoint);
        const engine::Text* caption = button.gameObject().GetComponent<engine::Text>();
        std::string title;
        if (!caption) title = Title(button.gameObject().Name());
        const std::string_view text = caption ? std::string_view(caption->text()) : std::string_view(title);
        Face(draw, button, low, high, text, IM_COL32(255, 214, 90, 255), ImGui::GetFontSize() * scale);
        for (const engine::Transform* child : button.transform().Children())
            if (child->gameObject().Name() == "Badge" && child->gameObject().ActiveInHierarchy())
                Badge(draw, ImVec2(high.x - 4.f, low.y + 4.f));
        return true;
    });
    // Open menus: an active object whose children are plates.
    bool menuDrawn = false;
    ForEachActive<UpgradePlate>(engine, [&](UpgradePlate& plate) {
        if (const engine::Transform* menu = plate.transform().Parent())
            menuDrawn = Menu(draw, *menu, pixelsPerPoint, cover, scroll);
        return !menuDrawn;
    });
    // Closed, it opens again at its top.
    if (!menuDrawn) scroll = {};
    return cover;
}

bool PressControlAt(engine::Engine& engine, engine::Vector2 pixel, const ControlsCover& cover) {
    if (cover.held) return true;
    if (cover.modal) {
        // Under an open pop-up only its own controls answer.
        ForEachActive<engine::Button>(engine, [&](engine::Button& button) {
            if (!button.IsActiveAndEnabled() || !button.Contains(pixel) ||
                !button.transform().IsChildOf(cover.modal->transform()))
                return true;
            button.Press();
            return false;
        });
        return true;
    }
    bool onControl = cover.Contains(pixel);
    ForEachActive<engine::Button>(engine, [&](engine::Button& button) {
        onControl = onControl || (button.IsActiveAndEnabled() && button.Contains(pixel));
        return !onControl;
    });
    if (onControl) engine::Button::PressAt(engine, pixel);
    return onControl;
}

}  // namespace client
