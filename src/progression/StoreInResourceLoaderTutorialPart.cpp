/*
 * Counts loads raised by _storage and, on the one that reaches _count, starts a timer whose
 * callback runs the base completion.
 */
#include "progression/StoreInResourceLoaderTutorialPart.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/ResourceLoader.h"

StoreInResourceLoaderTutorialPart::StoreInResourceLoaderTutorialPart() = default;
StoreInResourceLoaderTutorialPart::~StoreInResourceLoaderTutorialPart() = default;

void StoreInResourceLoaderTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_storage", _storage);
    v.Field("_count", _count);
    v.Field("_waitInterval", _waitInterval);
}

engine::GameObject* StoreInResourceLoaderTutorialPart::TargetObject() const { return &gameObject(); }

// A restart counts from zero again, so earlier loads are not carried over. Unsubscribing first
// keeps a single subscription, otherwise one load would count twice.
void StoreInResourceLoaderTutorialPart::StartTutorPart() {
    BaseTutorialPart::StartTutorPart();
    _currentCount = 0;
    if (_storage) {
        _storage->LoadingEvent.Unsubscribe(this, &StoreInResourceLoaderTutorialPart::OnLoaded);
        _storage->LoadingEvent.Subscribe(this, &StoreInResourceLoaderTutorialPart::OnLoaded);
    }
    // The call names the base class on purpose: a plain Activate() would reach the override below
    // and only start the timer again.
    _activateTImer = std::make_unique<CoroutineWrapper::Timer>(
        *this, [this] { BaseTutorialPart::Activate(); }, _waitInterval, false);
}

void StoreInResourceLoaderTutorialPart::OnLoaded(BaseCarriedObject*) {
    ++_currentCount;
    // Equality lets one load trigger: with _count 3 the third starts the delay, the fourth makes 4
    // and does nothing.
    if (_currentCount == _count) Activate();
}

void StoreInResourceLoaderTutorialPart::Activate() {
    if (_activateTImer) _activateTImer->Start();
}
