// What the window draws of the level's progression, from the game's views:
//
// - the quest panel (QuestPanel) at the top: the quest's icon and text, the
//   quest progress bar (Progressbar) with its "3/12", and the quest's button
//   (the camera shows where the quest is) or, while rewards wait, the reward
//   button with their count;
// - the tutorial pointers: the air arrow is a model in the scene that the
//   renderer draws where its tweens put it; the ground line
//   (GroundArrowTutorPointer) is drawn here, from the player's end to its far
//   end, with chevrons running towards the target;
// - the quest's reward (RewardMenu) as a banner that keeps clear of the
//   farmer and holds nothing else up; the other reward pop-ups
//   (BonusRewardMenu, SwitchCarRewardMenu) and the test advertisement as
//   cards in the middle of the window, over a dimmed scene.
//
// Each control drawn here is handed the rectangle it was drawn in, so a click
// or a scripted tap on it presses the same button as a press by its path.
// Whatever the game hides (a cut-scene closes the menu) is not drawn.
#pragma once

#include "client/Controls.h"
#include "client/ViewMath.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace client {

// Inside an ImGui frame; `pixelsPerPoint` is drawable pixels over window points.
void DrawTutorPointers(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint);
// Returns the height it takes at the bottom of the window (0 when it sits at the top).
float DrawQuestPanel(const engine::Engine& engine, float pixelsPerPoint, ControlsCover& cover);
// `bottomTaken` is what the quest panel takes at the bottom (DrawQuestPanel's result).
void DrawRewardMenus(const engine::Engine& engine, const Mat4& viewProjection, float pixelsPerPoint, float bottomTaken,
                     ControlsCover& cover);
// The test advertisement service's card while one plays (frame/ads/AdService.h), over everything.
void DrawAdvertisement(float pixelsPerPoint, ControlsCover& cover);

}  // namespace client
