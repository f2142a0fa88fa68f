// A developer switch that opens any level at once: the drop-down's entry N
// opens build index N + 1. When created the drop-down shows the level it is in,
// without that counting as a choice. An entry with no level behind it does
// nothing: asking the scene manager for it would end the game as bad data.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class Dropdown;
class SceneManager;
}  // namespace engine

class LevelCheat final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Constructor(engine::SceneManager& sceneManager) { _sceneManager = &sceneManager; }
    void Inject(engine::Container& container) override;

    void ChangeLevel(std::int32_t level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Dropdown* _dropdown = nullptr;
    engine::SceneManager* _sceneManager = nullptr;
};
