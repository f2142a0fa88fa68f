/*
 * Measures and draws one-line labels whose tags change the colour or stand for a coin. Measuring
 * and drawing walk the same runs from ForEachRichRun and advance by the same widths, so a label
 * centred by its measured size lands where it should; change both together. FitRichText builds on
 * the measurement to shrink a label to a given width.
 */
#include "client/RichText.h"

#include <algorithm>

namespace client {

namespace {

// Coin and gap scale with the text: at size 20 they take 18 + 3 = 21.
float CoinWidth(float pixels) { return 0.9f * pixels; }
float CoinGap(float pixels) { return 0.15f * pixels; }

}  // namespace

ImU32 ToImU32(engine::Color c) {
    // Clamps first, then rounds to nearest: 0.5 becomes 128, and 1.7 becomes 255.
    const auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

ImVec2 MeasureRichText(float pixels, std::string_view text, Weight weight) {
    ImFont* font = Font(pixels, weight);
    float width = 0.f;
    // Colour plays no part in the width, so the ink is 0.
    ForEachRichRun(text, 0, [&](const RichRun& run) {
        if (run.coin) {
            width += CoinWidth(pixels) + CoinGap(pixels);
        } else {
            width += font->CalcTextSizeA(pixels, 1e6f, 0.f, run.text.data(), run.text.data() + run.text.size()).x;
        }
    });
    return ImVec2(width, pixels);
}

ImVec2 DrawRichText(ImDrawList& draw, ImVec2 at, float pixels, ImU32 ink, std::string_view text, Weight weight) {
    ImFont* font = Font(pixels, weight);
    float x = at.x;
    ForEachRichRun(text, ink, [&](const RichRun& run) {
        if (run.coin) {
            DrawCoin(draw, ImVec2(x + 0.5f * CoinWidth(pixels), at.y + 0.5f * pixels), CoinWidth(pixels));
            x += CoinWidth(pixels) + CoinGap(pixels);
            return;
        }
        const char* begin = run.text.data();
        const char* end = begin + run.text.size();
        draw.AddText(font, pixels, ImVec2(x, at.y), run.ink, begin, end);
        x += font->CalcTextSizeA(pixels, 1e6f, 0.f, begin, end).x;
    });
    return ImVec2(x - at.x, pixels);
}

float FitRichText(float pixels, float width, std::string_view text, Weight weight) {
    const float full = MeasureRichText(pixels, text, weight).x;
    // An empty label has width 0 and keeps its size; this also avoids dividing by zero.
    if (full <= width || full <= 0.f) return pixels;
    // Widths grow with the size, near enough in proportion.
    return std::max(1.f, pixels * width / full);
}

void DrawCoin(ImDrawList& draw, ImVec2 centre, float pixels) {
    const float r = 0.5f * pixels;
    draw.AddCircleFilled(ImVec2(centre.x + 0.06f * pixels, centre.y + 0.08f * pixels), r, IM_COL32(0, 0, 0, 60), 24);
    draw.AddCircleFilled(centre, r, IM_COL32(196, 128, 20, 255), 24);
    draw.AddCircleFilled(centre, r * 0.82f, IM_COL32(255, 200, 45, 255), 24);
    draw.AddCircle(centre, r * 0.58f, IM_COL32(214, 148, 25, 255), 20, std::max(1.f, 0.08f * pixels));
    draw.AddCircleFilled(ImVec2(centre.x - 0.28f * r, centre.y - 0.3f * r), 0.18f * r, IM_COL32(255, 245, 200, 220), 10);
}

}  // namespace client
