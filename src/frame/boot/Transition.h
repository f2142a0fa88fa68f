// The way out of a level: standing in its activation zone opens the next level.
//
// When created it points its tutor pointer (required: a scene without one is
// refused) at itself unless the way onward was taken once already
// ("TransitionLevel" + next index) and listens to the zone;
// before its first frame it clears "IsTransition" (after the level map has
// read it when created). GoToLevel(N) records the way as taken, reloads the
// level records, stores the level change ("IsTransition" = 1,
// "LevelTransition" = N), marks the player as leaving and loads the boot scene,
// which then opens level N.
//
// A way with a _targetLevel leads there instead (a way back to an earlier
// farm).
//
// A way onward to a level the game does not have (the gate of the last farm)
// leads nowhere: the gate's label says the next farm is not open yet, and no
// level change is stored, so the next start still opens this level.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class SceneManager;
class Text;
}  // namespace engine
class BaseActivationZone;
class BaseTutorPointer;
class ILevelRecords;
class Player;

class Transition final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Constructor(engine::SceneManager& sceneManager) { _sceneManager = &sceneManager; }
    void Inject(engine::Container& container) override;

    // Goes to its target level: _targetLevel, or the next one.
    void GoToNextLevel();
    std::int32_t Target() const;
    void GoToLevel(std::int32_t buildIndex);

    static constexpr const char* kNotOpenText = "The next farm is not open yet";

protected:
    friend struct BootTesting;

    void Awake() override;
    void Start() override;

private:
    bool LevelExists(std::int32_t buildIndex) const;
    void RefuseTheWay();

    BaseActivationZone* _activationZone = nullptr;
    Player* _player = nullptr;
    BaseTutorPointer* _pointer = nullptr;
    ILevelRecords* _level = nullptr;
    engine::Text* _closedText = nullptr;
    // The level this way leads to; 0: the next one. A way back names its level.
    std::int32_t _targetLevel = 0;
    engine::SceneManager* _sceneManager = nullptr;
};
