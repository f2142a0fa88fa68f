// The developer panel in the window: while a level's DebugPanel is shown, a
// small window lists its buttons and drop-downs. What the player clicks there is
// remembered while drawing and pressed before the next step, through the same
// Button::PressByPath and Dropdown::SetValue a headless run uses.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace client {

struct DebugPanelClicks {
    std::vector<std::string> presses;                   // button paths
    std::vector<std::pair<std::string, int>> choices;  // drop-down path, entry
};

void DrawDebugPanels(const engine::Engine& engine, DebugPanelClicks& clicks);
void ApplyDebugPanelClicks(engine::Engine& engine, DebugPanelClicks& clicks);

}  // namespace client
