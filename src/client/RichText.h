// The game's rich-text labels drawn as they are meant: "<color=#RRGGBB>"
// colours what follows until "</color>" (or the end: a tag may stay open),
// "<sprite=0>" is the coin, drawn as a small gold coin in the line; any other
// tag is left out.
//
//   const ImVec2 size = client::MeasureRichText(22.f, panel.Text());
//   client::DrawRichText(*draw, at, 22.f, kInk, panel.Text());
//
// One line, no wrapping; nothing is allocated.
#pragma once

#include <imgui.h>

#include <string_view>

#include "client/Fonts.h"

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

// "#50D300" as an ImGui colour (opaque); false when it is no such code.
bool ParseHexColour(std::string_view code, ImU32& colour);

template <class Fn>
void ForEachRichRun(std::string_view text, ImU32 ink, Fn&& fn) {
    ImU32 current = ink;
    std::size_t start = 0;
    const auto flush = [&](std::size_t end) {
        if (end > start) fn(RichRun{text.substr(start, end - start), current, false});
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos) break;  // an unclosed '<' is text
        flush(i);
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        ImU32 colour = 0;
        if (tag == "sprite=0") {
            fn(RichRun{{}, current, true});
        } else if (tag.starts_with("color=") && ParseHexColour(tag.substr(6), colour)) {
            current = colour;
        } else if (tag == "/color") {
            current = ink;
        }
        i = close;
        start = close + 1;
    }
    flush(text.size());
}

}  // namespace client
