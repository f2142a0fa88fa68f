/*
 * Turns the activation zone's event into a level change, or into a visible refusal. The event
 * leads through GoToNextLevel to GoToLevel, which first tests the index against the scene
 * manager's count. What the next scene must know travels through the preferences, so they are
 * written before the scene load is requested. The player, the zone, the level records and the
 * closed text may each be absent, and the step that needs one is then skipped.
 */
#include "frame/boot/Transition.h"

#include "frame/boot/ILevelRecords.h"
#include "frame/save/PreferenceKeys.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneManager.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "platform/ui/Text.h"
#include "progression/BaseTutorPointer.h"
#include "purchases/BaseActivationZone.h"

void Transition::Fields(engine::FieldVisitor& v) {
    v.Field("_activationZone", _activationZone);
    v.Field("_player", _player);
    v.Field("_pointer", _pointer, engine::Required{});
    v.Field("_level", _level);
    v.Field("_closedText", _closedText);
    v.Field("_targetLevel", _targetLevel, engine::Range{0, 1000});
}

// A level loaded on its own (a tool, a test) has no manager: its gate then
// leads nowhere.
void Transition::Inject(engine::Container& container) {
    if (engine::SceneManager* manager = container.TryResolve<engine::SceneManager>()) Constructor(*manager);
}

void Transition::Awake() {
    engine::PreferenceStore& prefs = engine::Preferences();
    const std::int32_t next = Target();
    if (_pointer && prefs.GetInt(PreferenceKeys::TransitionTaken(next), 0) == 0) _pointer->PointToTarget(&transform());
    if (_activationZone) _activationZone->ActivatingEvent.Subscribe(this, &Transition::GoToNextLevel);
}

// Cleared before the first frame rather than at creation: the level map reads
// at its creation whether a level change brought the player.
void Transition::Start() { engine::Preferences().SetInt(PreferenceKeys::IsTransition, 0); }

// Scene 3 with _targetLevel 0 leads to 4; with _targetLevel 1 it leads back to 1. Scene 0 can't be
// named as a target, since 0 means "the next one".
std::int32_t Transition::Target() const { return _targetLevel > 0 ? _targetLevel : scene().BuildIndex() + 1; }

void Transition::GoToNextLevel() { GoToLevel(Target()); }

// Index 0 is the boot scene that GoToLevel loads, so it doesn't count as a level. With 5 scenes, 1
// to 4 pass and 5 is refused.
bool Transition::LevelExists(std::int32_t buildIndex) const {
    return _sceneManager && buildIndex > 0 && buildIndex < _sceneManager->SceneCount();
}

void Transition::RefuseTheWay() {
    if (_closedText) {
        _closedText->SetText(kNotOpenText);
        _closedText->gameObject().SetActive(true);
    }
    engine().Cues().Raise(engine::Cue::Refused, transform().Position());
    engine::TraceLog& trace = engine().Trace();
    // The object's path is built only when somebody is tracing.
    if (trace.Enabled()) trace.Emit(engine::trace::Refused, {{"place", gameObject().Path()}, {"reason", "not open"}});
}

void Transition::GoToLevel(std::int32_t buildIndex) {
    // Tested before the first write, so a refused way leaves the preferences untouched.
    if (!LevelExists(buildIndex)) {
        RefuseTheWay();
        return;
    }
    engine::PreferenceStore& prefs = engine::Preferences();
    prefs.SetInt(PreferenceKeys::TransitionTaken(scene().BuildIndex() + 1), 1);
    if (_level) _level->LoadLevelsData(false);
    prefs.SetInt(PreferenceKeys::IsTransition, 1);
    prefs.SetInt(PreferenceKeys::TransitionLevel, buildIndex);
    if (_player) _player->SetIsTransition(true);
    if (_sceneManager) _sceneManager->LoadScene(0);
}
