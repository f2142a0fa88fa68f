// The order panels the game shows, drawn where their objects are: over a
// customer, the delivery car or a table, a white speech bubble with the wanted
// kind's icon and its text (how many of how many), and under them the
// panel's slider where it has one. A panel whose kind is delivered in full
// writes its count in green; one whose cloud is hidden shows no bubble. A
// bubble keeps clear of the labels laid out before it (it stands higher up)
// and fades over a kept-in-sight figure.
#pragma once

#include "client/ViewMath.h"

namespace engine {
class Engine;
}

namespace client {

struct OverlayLayout;  // client/Sight.h

// Inside an ImGui frame, under the HUD's windows.
void DrawOrderPanels(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint,
                     OverlayLayout& layout);

}  // namespace client
