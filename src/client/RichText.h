// The game's rich-text labels drawn as they are meant: "<color=#RRGGBB>"
// colours what follows until "</color>" (or the end: a tag may stay open),
// "<sprite=0>" is the coin, drawn as a small gold coin in the line; any other
// tag is left out. The tags are read by the game's own reader
// (presentation/RichText.h), so the window and the game agree on them.
//
//   const ImVec2 size = client::MeasureRichText(22.f, panel.Text());
//   client::DrawRichText(*draw, at, 22.f, kInk, panel.Text());
//
// One line, no wrapping; nothing is allocated.
#pragma once

#include <imgui.h>

#include <string_view>

#include "client/Fonts.h"
#include "platform/math/Vector.h"
#include "presentation/RichText.h"

namespace client {

// One piece of a label: plain text in one colour, or the coin.
struct RichRun {
    std::string_view text;
    ImU32 ink = 0;
    bool coin = false;
};

// Calls fn(const RichRun&) for each piece of `text` in order; `ink` is the
// colour outside any colour tag.
template <class Fn>
void ForEachRichRun(std::string_view text, ImU32 ink, Fn&& fn);

// Drawn size of the label at `pixels`.
ImVec2 MeasureRichText(float pixels, std::string_view text, Weight weight = Weight::Regular);
// The label with its top left at `at`; returns its size.
ImVec2 DrawRichText(ImDrawList& draw, ImVec2 at, float pixels, ImU32 ink, std::string_view text,
                    Weight weight = Weight::Regular);
// The largest size up to `pixels` at which the label is no wider than `width`.
float FitRichText(float pixels, float width, std::string_view text, Weight weight = Weight::Regular);
// The coin the "<sprite=0>" tag stands for, `pixels` across, centred at `centre`.
void DrawCoin(ImDrawList& draw, ImVec2 centre, float pixels);

// A colour of the game's as an ImGui one.
ImU32 ToImU32(engine::Color colour);

template <class Fn>
void ForEachRichRun(std::string_view text, ImU32 ink, Fn&& fn) {
    // The tags are read as the game's labels define them (presentation/RichText.h);
    // of the sprites the coin alone is drawn.
    RichText::Reader reader(text);
    for (RichText::Run run; reader.Next(run);) {
        const ImU32 colour = run.coloured ? ToImU32(run.color) : ink;
        if (run.sprite < 0) fn(RichRun{run.text, colour, false});
        else if (run.sprite == RichText::kCoinSprite) fn(RichRun{{}, colour, true});
    }
}

}  // namespace client
