/*
 * Draws the menu of the first active Options whose panel is open, and lets a pointer set the
 * volume bars. Draw sizes the card, slides the tab buttons in, places the highlight between them
 * and fills the card from the active tabs: DrawSettings for a tab that a Settings component fills,
 * Lines and Wrapped for plain text. DrawSettings leaves the bars' rectangles in `sliders_`, in
 * pixels, and SlideAt tests presses against them, so it works on what the last Draw showed. How
 * far each button has slid is kept in `slides_` between frames.
 */
#include "client/OptionsDrawing.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>

#include "client/RichText.h"
#include "client/SceneQuery.h"
#include "client/Widgets.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"
#include "presentation/Options.h"
#include "presentation/Settings.h"
#include "presentation/tapMenu.h"

namespace client {

namespace {

constexpr ImU32 kInk = IM_COL32(45, 32, 20, 255);
constexpr ImU32 kPaper = IM_COL32(250, 242, 222, 245);
constexpr ImU32 kEdge = IM_COL32(120, 84, 50, 255);

// A label from `at`, broken between words where it would pass `right`; with
// no `draw` only measured. Moves `at` to the start of the next line.
void Wrapped(ImDrawList* draw, std::string_view text, ImVec2& at, float size, float right) {
    // `at.x` itself stays unchanged, so broken lines and the next text start at the same left
    // edge.
    const float space = 0.3f * size, left = at.x;
    float x = left;
    ImU32 ink = kInk;  // a colour left open by a word goes on into the next
    while (!text.empty()) {
        // For the last word `find` returns npos, which the minimum turns into the text's length.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Two spaces in a row give an empty word; skipping it keeps the gap single.
        if (word.empty()) continue;
        const float w = MeasureRichText(size, word).x;
        // A word wider than the whole line is still drawn at the line's start; without the first
        // test it would leave a blank line above itself.
        if (x > left && x + w > right) {
            x = left;
            at.y += size * 1.35f;
        }
        if (draw) DrawRichText(*draw, ImVec2(x, at.y), size, ink, word);
        // The last tag in the word decides. "<color=red>Tap" leaves its colour open for the next
        // word, "now</color>" goes back to `kInk`, and a word without tags changes nothing.
        const std::size_t opened = word.rfind("<color="), closed = word.rfind("</color>");
        if (closed != std::string_view::npos && (opened == std::string_view::npos || closed > opened)) ink = kInk;
        else if (opened != std::string_view::npos) ForEachRichRun(word, ink, [&](const RichRun& run) { ink = run.ink; });
        x += w + space;
    }
    // Even an empty text takes up a line. Measuring and drawing share this path, so both arrive at
    // the same height.
    at.y += size * 1.35f;
}

// The texts under `node`, depth first in sibling order, each from a line of its own.
void Lines(ImDrawList* draw, const engine::Transform& node, ImVec2& at, float size, float right) {
    // Prints the texts of the descendants, not one on `node` itself. An inactive child drops out
    // with everything below it.
    for (const engine::Transform* child : node.Children()) {
        const engine::GameObject& object = child->gameObject();
        if (!object.ActiveInHierarchy()) continue;
        // Text on a button is its caption and is left out, though the button's children are still
        // visited.
        if (const engine::Text* text = object.GetComponent<engine::Text>(); text && !object.GetComponent<engine::Button>())
            Wrapped(draw, text->text(), at, size, right);
        Lines(draw, *child, at, size, right);
    }
}

// Takes the panel's own tab bar first, then searches depth first through active children; null
// when there is none.
const tapMenu* TabBarUnder(const engine::GameObject& panel) {
    const tapMenu* found = panel.GetComponent<tapMenu>();
    for (const engine::Transform* child : panel.transform().Children()) {
        if (found) break;
        if (child->gameObject().ActiveInHierarchy()) found = TabBarUnder(child->gameObject());
    }
    return found;
}

// The Settings component that fills `tab`, if one does.
Settings* SettingsOf(engine::Engine& engine, const engine::GameObject* tab) {
    Settings* found = nullptr;
    ForEachActive<Settings>(engine, [&](Settings& settings) {
        if (settings.Tab() == tab) found = &settings;
        return !found;
    });
    return found;
}

// Accepts a null button, which lets the volume rows ask for the caption of a toggle that may be
// missing.
std::string_view Caption(const engine::Button* button) {
    const engine::Text* text = button ? button->gameObject().GetComponent<engine::Text>() : nullptr;
    return text ? std::string_view(text->text()) : std::string_view();
}

}  // namespace

// With `dragging` false this is a new press that picks a bar; with it true the picked bar keeps
// following the pointer, even outside its rectangle. The result tells whether a bar took the
// pointer.
bool OptionsDrawing::SlideAt(engine::Vector2 pixel, bool dragging) {
    // A press lies within 0 to 1, but a drag may leave that range: on a bar from 200 to 400, a
    // pointer at 450 passes 1.25 to SetVolumeAt. A bar without width gives 0 instead of dividing
    // by zero.
    const auto fraction = [&](const SliderSpot& spot) {
        const float width = spot.rect.high.x - spot.rect.low.x;
        return width > 0.f ? (pixel.x - spot.rect.low.x) / width : 0.f;
    };
    if (dragging) {
        if (!dragged_.settings) return false;
        dragged_.settings->SetVolumeAt(dragged_.music, fraction(dragged_));
        return true;
    }
    // Forgets the earlier bar first, so a drag that follows a press elsewhere moves nothing.
    dragged_ = {};
    for (const SliderSpot& spot : sliders_) {
        if (!spot.settings || pixel.x < spot.rect.low.x || pixel.x > spot.rect.high.x || pixel.y < spot.rect.low.y ||
            pixel.y > spot.rect.high.y)
            continue;
        // A copy, because Draw rebuilds `sliders_` each time; the drag goes on measuring against
        // the rectangle as it was at the press.
        dragged_ = spot;
        spot.settings->SetVolumeAt(spot.music, fraction(spot));
        return true;
    }
    return false;
}

// Rows of a toggle and a slider between "-" and "+", then the pause button.
void OptionsDrawing::DrawSettings(Settings& settings, ImVec2 at, float right, float k, float pixelsPerPoint) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const float row = kSettingsRow * k, height = 36.f * k, gap = 8.f * k, text = 16.f * k;
    // On a row 300 points wide at k = 1 the toggle gets 120, the "-" button ends at 166, and the
    // bar runs from 174 to 254.
    const float toggle = std::min(130.f * k, 0.4f * (right - at.x)), step = 38.f * k;
    const auto place = [&](engine::Button* button, ImVec2 low, ImVec2 high, ImU32 fill) {
        // A missing or disabled button leaves its place empty; the others do not move up.
        if (button && button->IsActiveAndEnabled()) PlaceButton(draw, *button, low, high, Caption(button), fill, text, pixelsPerPoint);
    };
    const auto volume = [&](std::size_t slot, bool music, engine::Button* onOff, engine::Button* less, engine::Image* slider,
                            engine::Button* more, float y) {
        // The state is read from the toggle's caption, which must contain a lowercase "on" to
        // count as on. Only the colours depend on it.
        const bool on = Caption(onOff).find("on") != std::string_view::npos;
        place(onOff, ImVec2(at.x, y), ImVec2(at.x + toggle, y + height), on ? kCollectGreen : IM_COL32(200, 190, 175, 255));
        const float lessLeft = at.x + toggle + gap, barLeft = lessLeft + step + gap, moreLeft = right - step;
        place(less, ImVec2(lessLeft, y), ImVec2(lessLeft + step, y + height), IM_COL32(255, 214, 90, 255));
        place(more, ImVec2(moreLeft, y), ImVec2(right, y + height), IM_COL32(255, 214, 90, 255));
        const ImVec2 barLow(barLeft, y + 0.3f * height), barHigh(moreLeft - gap, y + 0.7f * height);
        Bar(draw, barLow, barHigh, slider ? slider->FillAmount() : 0.f, on ? IM_COL32(215, 95, 40, 255) : IM_COL32(150, 140, 130, 255));
        // The whole height of the row takes the click, not only the thin bar.
        sliders_[slot] = {&settings, music,
                          {{barLow.x * pixelsPerPoint, y * pixelsPerPoint}, {barHigh.x * pixelsPerPoint, (y + height) * pixelsPerPoint}}};
    };
    // Slot 0 is sound and slot 1 music; the flag stored with each tells SetVolumeAt which volume
    // to change.
    volume(0, false, settings.SoundButton(), settings.SoundLessButton(), settings.SoundSlider(), settings.SoundMoreButton(), at.y);
    volume(1, true, settings.MusicButton(), settings.MusicLessButton(), settings.MusicSlider(), settings.MusicMoreButton(),
           at.y + row);
    // The third row. Draw reserves three rows for a settings tab when it measures, so a row added
    // here has to be added there too.
    place(settings.PauseButton(), ImVec2(at.x, at.y + 2.f * row), ImVec2(at.x + toggle, at.y + 2.f * row + height),
          IM_COL32(255, 214, 90, 255));
}

// Moves one button's slide towards 1 while its animator's open parameter is set, and back towards
// 0 otherwise. Each call advances the time, so it should run once per button and frame.
float OptionsDrawing::Slide(const engine::Animator* animator, float seconds) {
    auto it = std::find_if(slides_.begin(), slides_.end(), [&](const auto& s) { return s.first == animator; });
    if (it == slides_.end()) {
        // A button seen for the first time starts fully out. The iterator is fetched again because
        // growing the vector can invalidate it.
        slides_.emplace_back(animator, 0.f);
        it = slides_.end() - 1;
    }
    const float target = animator && animator->GetBool(Options::kOpenParameter) ? 1.f : 0.f;
    const float step = seconds / kSlideSeconds;
    // The limits stop the slide exactly at its target, however long the frame was.
    it->second = target > it->second ? std::min(target, it->second + step) : std::max(target, it->second - step);
    return it->second;
}

void OptionsDrawing::Draw(engine::Engine& engine, float pixelsPerPoint, float seconds, ControlsCover& cover) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    // Emptied on each call, so the bars of a closed menu or hidden tab can't be picked. A drag
    // already under way has its own copy.
    sliders_ = {};
    ForEachActive<Options>(engine, [&](Options& options) {
        engine::GameObject* panel = options.Panel();
        // Returning true goes on to the next Options; the false returns further down end the
        // search after one open menu.
        if (!panel || !panel->ActiveInHierarchy()) return true;
        // A window narrower than the menu has it as wide as the window, its text
        // at full size and wrapped, and as tall as its text needs.
        const tapMenu* bar = TabBarUnder(*panel);
        const bool narrow = io.DisplaySize.x - 20.f < kWidth;
        // Outside the narrow case the width already fits, so in effect only a low window makes the
        // scale smaller than 1.
        const float k = narrow ? 1.f : std::min({1.f, (io.DisplaySize.x - 20.f) / kWidth, (io.DisplaySize.y - 20.f) / kHeight});
        const float width = narrow ? io.DisplaySize.x - 20.f : kWidth * k;
        const float textSize = 15.f * k, textLeft = 22.f * k, textTop = 112.f * k;
        float height = kHeight * k;
        if (narrow && bar) {
            // Measured from the card's own corner, because `low` depends on the height still being
            // worked out. The wrapping width is the same as when drawing, so the lines break
            // alike.
            ImVec2 end(textLeft, textTop);
            for (const engine::GameObject* tab : bar->Tabs()) {
                if (!tab || !tab->ActiveInHierarchy()) continue;
                if (SettingsOf(engine, tab)) end.y += 3.f * kSettingsRow * k;
                else Lines(nullptr, tab->transform(), end, textSize, width - textLeft);
            }
            // At least the usual height and at most the window less 20 points; where the two
            // conflict, the window wins.
            height = std::min(std::max(height, end.y + 14.f * k), io.DisplaySize.y - 20.f);
        }
        const ImVec2 low(0.5f * (io.DisplaySize.x - width), 0.5f * (io.DisplaySize.y - height));
        const ImVec2 high(low.x + width, low.y + height);
        draw.AddRectFilled(ImVec2(low.x + 4.f, low.y + 6.f), ImVec2(high.x + 4.f, high.y + 6.f), IM_COL32(0, 0, 0, 70), 10.f);
        draw.AddRectFilled(low, high, kPaper, 10.f);
        draw.AddRect(low, high, kEdge, 10.f, 0, 3.f);
        DrawRichText(draw, ImVec2(low.x + 16.f * k, low.y + 10.f * k), 24.f * k, kInk, "Options", Weight::Bold);
        const std::string_view hint = "Tap Options again to close";
        DrawRichText(draw, ImVec2(high.x - 16.f * k - MeasureRichText(12.f * k, hint).x, low.y + 18.f * k), 12.f * k,
                     IM_COL32(130, 110, 90, 255), hint);
        cover.Add({low.x * pixelsPerPoint, low.y * pixelsPerPoint}, {high.x * pixelsPerPoint, high.y * pixelsPerPoint});

        if (!bar) return false;
        const auto& buttons = bar->Buttons();
        // Null and hidden buttons keep their slots, so the others stay in place. The minimum of 1
        // avoids dividing by zero for an empty bar.
        const float slot = (width - 32.f * k) / static_cast<float>(std::max<std::size_t>(buttons.size(), 1));
        const float rowTop = low.y + 50.f * k, rowHeight = 40.f * k;
        // Each button's drawn centre, with its object's x, to place the highlight between them.
        std::pair<float, float> centres[8];
        std::size_t placed = 0;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            engine::GameObject* object = buttons[i];
            engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
            if (!button) continue;
            const engine::Animator* animator = object->GetComponent<engine::Animator>();
            // Runs before the visibility test, so the slide of an inactive button keeps up with
            // its animator. A button without one counts as fully in.
            const float slid = animator ? Slide(animator, seconds) : 1.f;
            const float centreX = low.x + 16.f * k + slot * (static_cast<float>(i) + 0.5f);
            // Recorded even for a button that is not drawn, so the highlight can still travel past
            // its slot. Beyond eight, buttons are drawn but not used for the highlight.
            if (placed < std::size(centres)) centres[placed++] = {object->transform().Position().x, centreX};
            if (!object->ActiveInHierarchy() || slid <= 0.f) {
                button->SetScreenRect({}, {});  // not there: nothing to click
                continue;
            }
            const float scale = object->transform().LocalScale().x;
            const float w = (slot - 10.f * k) * scale, h = rowHeight * scale;
            // Sliding in from below the row, and fading in.
            const float drop = (1.f - slid) * 30.f * k;
            // Scaling is about the slot's centre. Halfway in at k = 1 the button sits 15 points
            // low with an alpha of 127.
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
            // Takes a position and a size, unlike `cover`, which takes two corners. The clickable
            // area moves along with the sliding button.
            button->SetScreenRect({bLow.x * pixelsPerPoint, bLow.y * pixelsPerPoint},
                                  {(bHigh.x - bLow.x) * pixelsPerPoint, (bHigh.y - bLow.y) * pixelsPerPoint});
        }
        // The highlight's x between the buttons' x, as a place between their drawn centres.
        if (const engine::GameObject* focus = bar->Focus(); focus && placed > 0) {
            // The walk below needs the centres in ascending order of x, which the button list
            // doesn't promise.
            for (std::size_t i = 1; i < placed; ++i)  // by x; a handful of buttons
                for (std::size_t j = i; j > 0 && centres[j].first < centres[j - 1].first; --j) std::swap(centres[j], centres[j - 1]);
            const float x = focus->transform().Position().x;
            float at = centres[0].second;
            // With buttons at x 0, 100 and 200 drawn at 60, 160 and 260, a focus at 150 passes the
            // first pair and lands at 160 + 100 * 50 / 100 = 210. Beyond the last button it stays
            // at 260. The test x1 > x0 avoids dividing by zero when two buttons share an x.
            for (std::size_t i = 0; i + 1 < placed; ++i) {
                const auto [x0, c0] = centres[i];
                const auto [x1, c1] = centres[i + 1];
                if (x >= x1) at = c1;
                else if (x > x0 && x1 > x0) at = c0 + (c1 - c0) * (x - x0) / (x1 - x0);
            }
            // Holds the highlight at the first centre, also when several buttons share the lowest
            // x and the walk has moved on to a later one.
            if (x <= centres[0].first) at = centres[0].second;
            const float half = 0.5f * (slot - 24.f * k);
            draw.AddRectFilled(ImVec2(at - half, rowTop + rowHeight + 4.f * k), ImVec2(at + half, rowTop + rowHeight + 9.f * k),
                               IM_COL32(215, 95, 40, 255), 2.f);
        }
        // Lines moves this position down as it draws, so a further active text tab continues below
        // the one before.
        ImVec2 text(low.x + textLeft, low.y + textTop);
        for (const engine::GameObject* tab : bar->Tabs()) {
            if (!tab || !tab->ActiveInHierarchy()) continue;
            if (Settings* settings = SettingsOf(engine, tab)) DrawSettings(*settings, text, high.x - textLeft, k, pixelsPerPoint);
            else Lines(&draw, tab->transform(), text, textSize, high.x - textLeft);
        }
        return false;
    });
}

}  // namespace client
