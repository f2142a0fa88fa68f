// The window's typeface: DejaVu Sans (regular and bold, from Debian's
// fonts-dejavu-core), baked by Dear ImGui's TrueType rasteriser at a few pixel
// sizes, so that text of any size is drawn from a face baked near it.
//
//   std::string why;
//   client::LoadFonts(why);                       // once, after ImGui::CreateContext, before the first frame
//   draw->AddText(client::Font(20.f), 20.f, at, ink, "Build the bakery");
//   const float k = client::TextScale(io.DisplaySize);   // 1 at 1280x720
//
// Without the font files the window keeps ImGui's built-in font and says why once.
#pragma once

#include <imgui.h>

#include <string>

namespace client {

enum class Weight { Regular, Bold };

// Adds the faces to the current ImGui context's font atlas and makes the
// regular one the default. False, with `whyNot`, when a file cannot be read.
bool LoadFonts(std::string& whyNot);

// The face baked at the smallest size not below `pixels` (the largest baked
// one for anything bigger); ImGui's default font before LoadFonts succeeded.
ImFont* Font(float pixels, Weight weight = Weight::Regular);

// How much to grow the HUD's sizes in a window of `display` points: 1 at
// 1280x720, following the shorter side, never so small that text stops
// reading on a phone-shaped window, nor huge on a big screen.
float TextScale(ImVec2 display);
// How much to grow the HUD's corner (the money counter and the buttons under
// it) and the labels over the scene: as TextScale, but shrinking further on
// a small window, where they would cover much of the view.
float HudScale(ImVec2 display);

// The sizes baked, smallest first.
inline constexpr float kBakedSizes[] = {14.f, 18.f, 24.f, 32.f, 44.f};

}  // namespace client
