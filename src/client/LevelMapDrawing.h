// The level map as the window draws it, from the level plates (LevelPlate):
// while the map's panel is open, a card over the dimmed scene listing one row
// per plate, in sibling order. An open level shows its completion bar and
// "NN% completed", its offline income ("<sprite=0>+250"), and either the
// countdown to it or the two collect controls (plain and doubled) with a
// "Ready" mark; a locked level shows a dark icon, "Locked" and no controls.
// The panel's other buttons (its close control) sit in the card's corner.
//
// The controls are handed the rectangles they were drawn in, so clicks and
// scripted taps press them; nothing here decides what they do.
#pragma once

#include "client/Controls.h"

namespace engine {
class Engine;
}

namespace client {

// Inside an ImGui frame; `pixelsPerPoint` is drawable pixels over window points.
void DrawLevelMap(const engine::Engine& engine, float pixelsPerPoint, ControlsCover& cover);

}  // namespace client
