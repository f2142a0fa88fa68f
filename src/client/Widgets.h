// The drawing pieces the window's panels share: cards, button faces, bars and
// sprite icons, in ImGui points (y down), and the step that hands a drawn
// button its rectangle so that a click or a scripted tap there presses it.
#pragma once

#include <imgui.h>

#include <string_view>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace client {

inline constexpr ImU32 kPanelInk = IM_COL32(45, 32, 20, 255);
inline constexpr ImU32 kPanelPaper = IM_COL32(250, 242, 222, 248);
inline constexpr ImU32 kPanelEdge = IM_COL32(120, 84, 50, 255);
inline constexpr ImU32 kCollectGreen = IM_COL32(110, 200, 80, 255);
inline constexpr ImU32 kDoubleGold = IM_COL32(255, 200, 60, 255);

bool Shown(const engine::GameObject* object);

// A rounded panel with a soft shadow.
void Card(ImDrawList& draw, ImVec2 low, ImVec2 high, ImU32 fill, ImU32 edge, float rounding);
// A button's face with its caption (rich text) centred; greyed while not live.
void ButtonFace(ImDrawList& draw, ImVec2 low, ImVec2 high, std::string_view caption, ImU32 fill, float textSize,
                bool live);
// Draws `button` there and tells it so (its screen rectangle in pixels).
void PlaceButton(ImDrawList& draw, engine::Button& button, ImVec2 low, ImVec2 high, std::string_view caption,
                 ImU32 fill, float textSize, float pixelsPerPoint);
// A horizontal bar filled from the left as far as `fill` (0 to 1).
void Bar(ImDrawList& draw, ImVec2 low, ImVec2 high, float fill, ImU32 colour);
// A sprite on a disc: an item kind's icon, or a star for any other sprite.
void SpriteIcon(ImDrawList& draw, ImVec2 centre, float radius, std::string_view sprite);
// A red round badge with a count (or none) at `centre`.
void CountBadge(ImDrawList& draw, ImVec2 centre, float radius, std::string_view count);

}  // namespace client
