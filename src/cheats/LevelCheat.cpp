/*
 * Joins the drop-down to the scene manager: Inject supplies the manager, Awake shows the current
 * level and then listens, and ChangeLevel loads the chosen one.
 */
#include "cheats/LevelCheat.h"

#include "platform/container/Container.h"
#include "platform/core/Scene.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Dropdown.h"

void LevelCheat::Fields(engine::FieldVisitor& v) { v.Field("_dropdown", _dropdown, engine::Required{}); }

void LevelCheat::Inject(engine::Container& container) {
    if (auto* manager = container.TryResolve<engine::SceneManager>()) Constructor(*manager);
}

void LevelCheat::Awake() {
    if (!_dropdown) return;
    _dropdown->SetValueWithoutNotify(scene().BuildIndex() - 1);
    _dropdown->onValueChanged.Subscribe(this, &LevelCheat::ChangeLevel);
}

void LevelCheat::OnDestroy() {
    if (_dropdown && !_dropdown->IsDestroyed()) _dropdown->onValueChanged.Unsubscribe(this, &LevelCheat::ChangeLevel);
}

void LevelCheat::ChangeLevel(std::int32_t level) {
    // Entry 0 opens build index 1, so index 0 cannot be reached here; with a SceneCount of 5 the
    // last usable entry is 3.
    const std::int32_t buildIndex = level + 1;
    if (!_sceneManager || buildIndex < 1 || buildIndex >= _sceneManager->SceneCount()) return;
    _sceneManager->LoadScene(buildIndex);
}
