/*
 * Loads a regular and a bold face into the current ImGui context at each baked size, then picks
 * among them by requested size. Font returns these faces only in the context where LoadFonts last
 * succeeded, and ImGui's current font otherwise. The scale functions use none of this state.
 */
#include "client/Fonts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace client {

namespace {

constexpr std::size_t kSizes = std::size(kBakedSizes);
// First index is the weight, 0 regular and 1 bold; the second follows kBakedSizes.
std::array<std::array<ImFont*, kSizes>, 2> gFaces{};
// The ImGui context the faces belong to: a new context (a second window) has none of them.
ImGuiContext* gOwner = nullptr;

bool Readable(const char* path) {
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

}  // namespace

bool LoadFonts(std::string& whyNot) {
    gFaces = {};
    gOwner = nullptr;
    const char* files[] = {BARNLOOP_FONT_REGULAR, BARNLOOP_FONT_BOLD};
    for (const char* file : files) {
        // Both files are checked before the atlas is touched, as ImGui's own loader can assert on
        // a missing one.
        if (!Readable(file)) {
            whyNot = std::string("cannot read the font ") + file + " (scripts/install-deps --client installs it)";
            return false;
        }
    }
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    for (std::size_t face = 0; face < 2; ++face) {
        for (std::size_t i = 0; i < kSizes; ++i) {
            ImFontConfig config;
            config.OversampleH = 2;  // sub-pixel placement that reads as well as 3, in less texture
            config.OversampleV = 1;
            std::snprintf(config.Name, sizeof config.Name, "DejaVuSans%s %.0fpx", face ? "-Bold" : "",
                          static_cast<double>(kBakedSizes[i]));
            gFaces[face][i] = atlas.AddFontFromFileTTF(files[face], kBakedSizes[i], &config);
            if (!gFaces[face][i]) {
                whyNot = std::string("cannot load the font ") + files[face];
                gFaces = {};
                return false;
            }
        }
    }
    ImGui::GetIO().FontDefault = gFaces[0][1];
    // Set last, so after a failed load it stays null and Font falls back.
    gOwner = ImGui::GetCurrentContext();
    return true;
}

ImFont* Font(float pixels, Weight weight) {
    if (gOwner == nullptr || gOwner != ImGui::GetCurrentContext()) return ImGui::GetFont();
    const auto& sizes = gFaces[weight == Weight::Bold ? 1 : 0];
    // Half a pixel of slack keeps near matches: 18.4 takes the 18 face, 19 goes up to 24.
    for (std::size_t i = 0; i < kSizes; ++i)
        if (kBakedSizes[i] >= pixels - 0.5f) return sizes[i];
    return sizes[kSizes - 1];
}

float TextScale(ImVec2 display) {
    const float shorter = std::min(display.x, display.y);
    return std::clamp(shorter / 720.f, 0.8f, 1.6f);
}

float HudScale(ImVec2 display) {
    const float shorter = std::min(display.x, display.y);
    // A shorter side of 360 gives 0.5, raised here to 0.6 but to 0.8 in TextScale.
    return std::clamp(shorter / 720.f, 0.6f, 1.6f);
}

}  // namespace client
