// The rich-text tags the game's labels carry, read run by run:
//
//   "<sprite=0>"         sprite 0 of the label's sprite sheet, the coin icon
//   "<color=#RRGGBB>"    the text after it in that colour, up to "</color>"
//                        (or to the end: a tag left open colours the rest)
//   "<rotate=DEG>"       sprites and text after it tilted, up to "</rotate>"
//
// Any other tag is left out; a "<" that opens no tag is text. Reading
// allocates nothing, so the client reads its labels every frame:
//
//   RichText::Reader reader(label.text());
//   for (RichText::Run run; reader.Next(run);)
//       run.sprite >= 0 ? DrawSprite(run.sprite, run.rotation) : DrawText(run.text, run.color);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace RichText {

inline constexpr int kCoinSprite = 0;

struct Run {
    std::string_view text;  // empty for a sprite
    int sprite = -1;        // the sprite's index; -1 for a run of text
    bool coloured = false;  // false: the label's own colour (sprites too: a coin inside a colour tag takes it)
    engine::Color color{};
    float rotation = 0.f;   // degrees
};

class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}
    // The next run, false at the end.
    bool Next(Run& run);

private:
    // Reads the tag at the front of rest_ into the state; false when it is no tag.
    bool Tag(Run& sprite);

    std::string_view rest_;
    bool coloured_ = false;
    engine::Color color_{};
    float rotation_ = 0.f;
};

// The label as plain text: the coin as `coin` (say "$"), other sprites and tags left out.
std::string Plain(std::string_view text, std::string_view coin);

// The first whole number of the label's text runs ("<sprite=0>120" reads 120); false when it has none.
bool ReadNumber(std::string_view text, std::int64_t& number);

}  // namespace RichText
