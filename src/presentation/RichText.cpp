/*
 * Splits a label into runs by consuming rest_ from the front. Next takes either a tag, through
 * Tag, or a stretch of text; formatting tags only change the reader's colour and rotation, which
 * are copied into the runs that follow. Plain and ReadNumber are both built on that loop. Runs
 * point into the caller's characters, so these must outlive the reader and its runs.
 */
#include "presentation/RichText.h"

#include <charconv>
#include <cctype>

namespace RichText {

namespace {

// substr stops at the end of the text, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The whole text must be the number: "12px" stops before the end and fails, though `out` already
// holds 12 by then. Empty text fails too.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColor(std::string_view text, engine::Color& out) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    // i + 1 steps over the "#". For "#FF8000", i = 0, 2, 4 gives 1, about 0.5 and 0, and alpha
    // keeps its preset 1.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = Hex(text[i + 1]), low = Hex(text[i + 2]);
        if (high < 0 || low < 0) return false;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The tag's text between "<" and ">" when `at` opens one; empty when that "<" is text.
// A "<" followed by a space, or with no ">" before the next "<", is text, as in "a < b".
std::string_view OpenedTag(std::string_view at) {
    const std::size_t close = at.find('>');
    if (at.empty() || at[0] != '<' || close == std::string_view::npos) return {};
    // "<>" gives an empty tag, which callers take to mean text.
    const std::string_view tag = at.substr(1, close - 1);
    if (tag.empty() || tag.find('<') != std::string_view::npos || std::isspace(static_cast<unsigned char>(tag[0])))
        return {};
    return tag;
}

}  // namespace

// A tag is consumed even when it is unknown or its value does not parse: "<color=red>" vanishes
// from the label and leaves the colour as it was.
bool Reader::Tag(Run& sprite) {
    const std::string_view tag = OpenedTag(rest_);
    if (tag.empty()) return false;
    // The 2 counts the brackets. `tag` still views the same characters after rest_ moves on.
    rest_.remove_prefix(tag.size() + 2);
    if (StartsWith(tag, "sprite=")) {
        int index = -1;
        // A bad or negative index leaves sprite.sprite at -1, which tells Next to read on.
        if (ParseInt(tag.substr(7), index) && index >= 0) {
            sprite.sprite = index;
            sprite.coloured = coloured_;
            sprite.color = color_;
            sprite.rotation = rotation_;
        }
    } else if (StartsWith(tag, "color=")) {
        engine::Color colour;
        if (ParseColor(tag.substr(6), colour)) {
            coloured_ = true;
            color_ = colour;
        }
    } else if (tag == "/color") {
        // There is one colour, not a stack: closing an inner colour tag returns to the label's own
        // colour, not to the outer tag's.
        coloured_ = false;
    } else if (StartsWith(tag, "rotate=")) {
        float degrees = 0.f;
        if (ParseFloat(tag.substr(7), degrees)) rotation_ = degrees;
    } else if (tag == "/rotate") {
        rotation_ = 0.f;
    }
    return true;
}

// For example, "5<sprite=0> a < b" gives the text "5", sprite 0, then the text " a < b".
bool Reader::Next(Run& run) {
    while (!rest_.empty()) {
        // Callers reuse one Run, so an old sprite index left in it would make a colour tag look
        // like a sprite.
        run = Run{};
        if (rest_[0] == '<') {
            if (Tag(run)) {
                if (run.sprite >= 0) return true;
                continue;
            }
        }
        // Text up to the next "<" that opens a tag; one that opens none is text.
        std::size_t end = 1;
        while ((end = rest_.find('<', end)) != std::string_view::npos && OpenedTag(rest_.substr(end)).empty()) ++end;
        if (end == std::string_view::npos) end = rest_.size();
        run.text = rest_.substr(0, end);
        run.coloured = coloured_;
        run.color = color_;
        run.rotation = rotation_;
        // The search for a tag began at 1, so `end` is at least 1 and each text run shortens
        // rest_.
        rest_.remove_prefix(end);
        return true;
    }
    return false;
}

std::string Plain(std::string_view text, std::string_view coin) {
    std::string plain;
    Reader reader(text);
    for (Run run; reader.Next(run);) {
        if (run.sprite < 0) plain += run.text;
        else if (run.sprite == kCoinSprite) plain += coin;
    }
    return plain;
}

// Each run is searched by itself, so digits split by a tag are not joined: "1<rotate=5>2" reads 1.
bool ReadNumber(std::string_view text, std::int64_t& number) {
    Reader reader(text);
    for (Run run; reader.Next(run);) {
        const std::string_view t = run.text;
        const std::size_t digit = t.find_first_of("0123456789");
        if (digit == std::string_view::npos) continue;
        // A minus counts only directly before the digit: "x-5" reads -5, "- 5" reads 5.
        const std::size_t from = digit > 0 && t[digit - 1] == '-' ? digit - 1 : digit;
        // Reading stops at the first character that is no digit, so "3/7" reads 3. A number too
        // big for 64 bits returns false without trying later runs.
        return std::from_chars(t.data() + from, t.data() + t.size(), number).ec == std::errc{};
    }
    return false;
}

}  // namespace RichText
