// Which buttons the window's panels lay out and draw themselves: those of the
// quest panel, the reward pop-ups, the welcome-back card and the level map.
// The plain HUD pass (Controls.h) leaves them alone, and the panels'
// drawing (ProgressionDrawing.h, LevelMapDrawing.h) gives them their places.
#pragma once

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace client {

bool LaidOutByPanels(const engine::Engine& engine, const engine::Button& button);

}  // namespace client
