/*
 * Chooses the level to open, loads it behind a progress image and then fades the loading screen
 * away. Start settles the scene number before it starts the Loading coroutine, which reads it
 * after a short wait. The same coroutine follows the load, starts the closing tweens and finally
 * switches the object off.
 */
#include "frame/boot/Preload.h"

#include "frame/save/PreferenceKeys.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/persistence/PersistenceLog.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"

void Preload::Fields(engine::FieldVisitor& v) {
    v.Field("_fill", _fill);
    engine::AnimationCurveField(v, "_load", _load);
    v.Field("_images", _images);
}

void Preload::Inject(engine::Container& container) { Constructor(container.Resolve<engine::SceneManager>()); }

void Preload::Awake() {
    // Loading runs on this object, so it must outlive the boot scene that the load replaces.
    if (_sceneManager) _sceneManager->DontDestroyOnLoad(gameObject());
}

void Preload::Start() {
    engine::PreferenceStore& prefs = engine::Preferences();
    // A forced scene skips the store entirely: no key is read, range-checked or mended.
    if (_forced) {
        _scene = *_forced;
    } else if (prefs.GetInt(PreferenceKeys::IsTransition, 0) <= 0) {
        prefs.SetInt(PreferenceKeys::IsTransition, 0);
        _scene = StoredLevel(PreferenceKeys::PlayerLevel, PreferenceKeys::PlayerLevelDefault);
    } else {
        _scene = StoredLevel(PreferenceKeys::TransitionLevel, PreferenceKeys::TransitionLevelDefault);
    }
    StartCoroutine(Loading(this));
}

// A stored number that names no level (0 would reopen this boot scene for
// ever, a missing one refuses to load) must not lock the player out: level 1
// opens instead and the key is mended.
std::int32_t Preload::StoredLevel(std::string_view key, std::int32_t defaultLevel) {
    engine::PreferenceStore& prefs = engine::Preferences();
    const std::int32_t stored = prefs.GetInt(key, defaultLevel);
    if (!_sceneManager) return stored;
    // Build index 0 is the boot scene, so it is not counted: with 6 scenes the levels are 1 to 5,
    // a stored 5 is kept and a stored 6 falls back to 1.
    const std::int32_t levels = _sceneManager->SceneCount() - 1;
    if (stored >= 1 && stored <= levels) return stored;
    constexpr std::int32_t fallback = 1;
    engine::LogPersistence("the stored " + std::string(key) + " " + std::to_string(stored) +
                           " names no level (there are levels 1 to " + std::to_string(levels) + "); opening level " +
                           std::to_string(fallback) + " and storing it");
    prefs.SetInt(key, fallback);
    return fallback;
}

engine::Routine Preload::Loading(Preload* self) {
    co_await engine::WaitForSeconds{0.3f};
    if (!self->_sceneManager) co_return;
    self->_loading = self->_sceneManager->LoadSceneAsync(self->_scene);
    while (!self->_loading->IsDone()) {
        if (self->_fill) self->_fill->SetFillAmount(self->_load.Evaluate(self->_loading->Progress()));
        co_await engine::WaitForFrame{};
    }
    // Leaving here skips the fade and the deactivation, so the screen stays up.
    if (self->_loading->Failed()) co_return;
    engine::TweenManager& tweens = self->engine().Tweens();
    if (self->_fill) {
        tweens.Fill(*self->_fill, 1.f, 0.2f).OnComplete([self] { self->FadeOut(); });
    } else {
        self->FadeOut();
    }
    // Counted from the start of the fill: 0.2 s of filling and 0.4 s of fading take 0.6 s, which
    // leaves about 0.1 s before the object goes inactive. Lengthening either tween means
    // lengthening this wait, or the fade is cut off.
    co_await engine::WaitForSeconds{0.7f};
    self->gameObject().SetActive(false);
}

void Preload::FadeOut() {
    for (engine::Image* image : _images) {
        if (image) engine().Tweens().Fade(*image, 0.f, 0.4f);
    }
}
