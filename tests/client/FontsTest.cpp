// The window's text: DejaVu Sans baked at a few sizes, chosen by size, and the
// game's rich-text labels split into coloured runs and coins.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <vector>

#include "client/Fonts.h"
#include "client/RichText.h"

namespace {

// ImGui keeps its fonts and IO in the current context. The destructor frees it even when a failed
// ASSERT leaves the test early.
struct Context {
    Context() { ImGui::CreateContext(); }
    ~Context() { ImGui::DestroyContext(); }
};

// The huge maximum width keeps the text from being cut off, and a wrap width of 0 turns wrapping
// off.
float Width(ImFont* font, float size, const char* text) { return font->CalcTextSizeA(size, 1e6f, 0.f, text).x; }

}  // namespace

TEST(Fonts, TheWindowWritesInDejaVuSansBakedNearEachSize) {
    Context context;
    std::string why;
    ASSERT_TRUE(client::LoadFonts(why)) << why;
    // Glyphs can be looked up and measured only once the atlas is built.
    ASSERT_TRUE(ImGui::GetIO().Fonts->Build());

    struct Case {
        float asked, baked;
        client::Weight weight;
        const char* name;
    };
    // The cases fit a choice of the smallest baked size that is not below the one asked for, so 20
    // gets 24. Below the range 10 gets 14, and above it 90 gets the largest, 44.
    for (const Case& c : {Case{10.f, 14.f, client::Weight::Regular, "DejaVuSans 14px"},
                          Case{18.f, 18.f, client::Weight::Regular, "DejaVuSans 18px"},
                          Case{20.f, 24.f, client::Weight::Bold, "DejaVuSans-Bold 24px"},
                          Case{90.f, 44.f, client::Weight::Regular, "DejaVuSans 44px"}}) {
        ImFont* font = client::Font(c.asked, c.weight);
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(font->FontSize, c.baked) << c.asked;
        EXPECT_STREQ(font->GetDebugName(), c.name) << c.asked;
        // The plain FindGlyph would hide a missing character by returning the fallback glyph.
        EXPECT_NE(font->FindGlyphNoFallback('g'), nullptr);
        EXPECT_NE(font->FindGlyphNoFallback(0xE9), nullptr) << "Latin-1 too (é)";
    }
    EXPECT_EQ(ImGui::GetIO().FontDefault, client::Font(18.f)) << "ImGui's own windows use it too";

    // A proportional face, unlike ImGui's built-in pixel font: an i is narrower than a W.
    ImFont* font = client::Font(20.f);
    // In a fixed-width font both strings would be equally wide and the doubled side would lose.
    EXPECT_LT(Width(font, 20.f, "iiii") * 2.f, Width(font, 20.f, "WWWW"));
    EXPECT_GT(Width(client::Font(20.f, client::Weight::Bold), 20.f, "Build"), Width(font, 20.f, "Build"));
}

// The values follow the shorter side divided by 720, held between 0.8 and 1.6: 1080 gives 1.5, 360
// gives 0.5 and is raised, 2160 gives 3 and is lowered.
TEST(Fonts, TextGrowsWithTheShorterSideWithinLimits) {
    EXPECT_FLOAT_EQ(client::TextScale({1280.f, 720.f}), 1.f);
    EXPECT_FLOAT_EQ(client::TextScale({720.f, 1280.f}), 1.f) << "a phone held upright";
    EXPECT_FLOAT_EQ(client::TextScale({360.f, 640.f}), 0.8f) << "a small phone-shaped window still reads";
    EXPECT_FLOAT_EQ(client::TextScale({1920.f, 1080.f}), 1.5f);
    EXPECT_FLOAT_EQ(client::TextScale({3840.f, 2160.f}), 1.6f);
}

TEST(RichText, SplitsALabelIntoColouredRunsAndCoins) {
    // An ink unlike the colours in the labels, so a run that fell back to the default is easy to
    // tell.
    constexpr ImU32 kInk = IM_COL32(1, 2, 3, 255);
    const ImU32 green = IM_COL32(0x50, 0xD3, 0x00, 255), gold = IM_COL32(0xFF, 0xD9, 0x33, 255);
    struct Run {
        std::string text;
        ImU32 ink;
        bool coin;
        bool operator==(const Run&) const = default;
    };
    struct Case {
        const char* label;
        std::vector<Run> runs;
    };
    // A colour lasts until its closing tag or the end of the label, and a coin takes the ink in
    // force where it stands. Dropped tags still end a run, hence the separate " " after "bold". A
    // colour needs all its digits: #50D3 is dropped and the ink stays.
    const Case cases[] = {
        {"Next quest: <color=#50D300>Build the bakery", {{"Next quest: ", kInk, false}, {"Build the bakery", green, false}}},
        {"Build <color=#ffd933>the bakery </color>", {{"Build ", kInk, false}, {"the bakery ", gold, false}}},
        {"<sprite=0>+500", {{"", kInk, true}, {"+500", kInk, false}}},
        {"a<color=#50D300><sprite=0>b</color>c", {{"a", kInk, false}, {"", green, true}, {"b", green, false}, {"c", kInk, false}}},
        {"<b>bold</b> <color=#50D3>short", {{"bold", kInk, false}, {" ", kInk, false}, {"short", kInk, false}}},
        {"3 < 4", {{"3 < 4", kInk, false}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<Run> runs;
        client::ForEachRichRun(c.label, kInk, [&](const client::RichRun& r) {
            runs.push_back({std::string(r.text), r.ink, r.coin});
        });
        EXPECT_EQ(runs, c.runs) << c.label;
    }
}

TEST(RichText, MeasuresWhatItDrawsAndFitsAWidth) {
    Context context;
    std::string why;
    ASSERT_TRUE(client::LoadFonts(why)) << why;
    ASSERT_TRUE(ImGui::GetIO().Fonts->Build());
    const float plain = client::MeasureRichText(20.f, "Build the bakery").x;
    EXPECT_FLOAT_EQ(client::MeasureRichText(20.f, "Build <color=#50D300>the bakery</color>").x, plain)
        << "tags take no room";
    EXPECT_GT(client::MeasureRichText(20.f, "<sprite=0>+500").x, client::MeasureRichText(20.f, "+500").x + 15.f)
        << "the coin does";
    // Half the width needs about half the size, near 10. The bounds of 11 and 2 extra pixels leave
    // room for rounding.
    const float fitted = client::FitRichText(20.f, plain / 2.f, "Build the bakery");
    EXPECT_LT(fitted, 11.f);
    EXPECT_LE(client::MeasureRichText(fitted, "Build the bakery").x, plain / 2.f + 2.f);
    EXPECT_FLOAT_EQ(client::FitRichText(20.f, plain + 1.f, "Build the bakery"), 20.f) << "what fits keeps its size";
}
