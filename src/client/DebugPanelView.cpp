/*
 * Lists a shown panel's object tree in an ImGui window and later replays on the engine what was
 * clicked there. Drawing takes the engine as const and only appends object paths and entry indices
 * to DebugPanelClicks; ApplyDebugPanelClicks turns those into presses and value changes, then
 * empties both lists. GameWindow::HandleEvents applies them before it polls events, so a click
 * made while drawing one frame acts ahead of the next step.
 */
#include "client/DebugPanelView.h"

#include <imgui.h>

#include "cheats/DebugPanel.h"
#include "client/SceneQuery.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace client {

namespace {

// Walks depth first, each parent before its children. An inactive child is skipped with its whole
// subtree, and an object with several of these components shows just the first match: button,
// drop-down, then text.
void DrawDebugPanelControls(engine::Transform& node, DebugPanelClicks& clicks) {
    for (engine::Transform* child : node.Children()) {
        engine::GameObject& object = child->gameObject();
        if (!object.ActiveInHierarchy()) continue;
        // The child's address keeps ImGui's IDs distinct when siblings share a name.
        ImGui::PushID(child);
        if (object.GetComponent<engine::Button>()) {
            if (ImGui::Button(object.Name().c_str())) clicks.presses.push_back(object.Path());
        } else if (auto* dropdown = object.GetComponent<engine::Dropdown>()) {
            const auto& options = dropdown->Options();
            const int value = dropdown->Value();
            // A value outside the list, such as -1, or 3 with three options, previews as empty
            // instead of indexing past the end.
            const char* shown = value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value)].c_str() : "";
            if (ImGui::BeginCombo(object.Name().c_str(), shown)) {
                for (int i = 0; i < static_cast<int>(options.size()); ++i) {
                    if (ImGui::Selectable(options[static_cast<std::size_t>(i)].c_str(), i == value))
                        clicks.choices.emplace_back(object.Path(), i);
                }
                ImGui::EndCombo();
            }
        } else if (auto* text = object.GetComponent<engine::Text>()) {
            ImGui::TextUnformatted(text->text().c_str());
        }
        DrawDebugPanelControls(*child, clicks);
        ImGui::PopID();
    }
}

}  // namespace

void DrawDebugPanels(const engine::Engine& engine, DebugPanelClicks& clicks) {
    ForEachActive<DebugPanel>(engine, [&](DebugPanel& panel) {
        engine::GameObject* root = panel.Panel();
        if (!root || !root->ActiveInHierarchy()) return true;
        const ImGuiIO& io = ImGui::GetIO();
        // The pivot (1, 0) pins the top right corner, so auto-resizing grows the window left and
        // down.
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 12.f, 12.f), ImGuiCond_Always, ImVec2(1.f, 0.f));
        if (ImGui::Begin("Cheats", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
            DrawDebugPanelControls(root->transform(), clicks);
        // ImGui wants End even when Begin returned false for a collapsed window.
        ImGui::End();
        return false;
    });
}

void ApplyDebugPanelClicks(engine::Engine& engine, DebugPanelClicks& clicks) {
    for (const std::string& path : clicks.presses) engine::Button::PressByPath(engine, path);
    for (const auto& [path, index] : clicks.choices) {
        // The first scene with a drop-down at this path takes the value; a path that no longer
        // resolves is dropped.
        for (const auto& scene : engine.Scenes()) {
            engine::GameObject* object = scene->Find(path);
            if (auto* dropdown = object ? object->GetComponent<engine::Dropdown>() : nullptr) {
                dropdown->SetValue(index);
                break;
            }
        }
    }
    clicks.presses.clear();
    clicks.choices.clear();
}

}  // namespace client
