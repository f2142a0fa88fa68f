/*
 * Counts pushes onto _storage; the one that reaches _count writes the preference, starts the
 * completion timer and ends the subscription.
 */
#include "progression/StoreInShelfTutorialPart.h"

#include "frame/save/PreferenceKeys.h"
#include "platform/core/GameObject.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/BaseStorage.h"

StoreInShelfTutorialPart::StoreInShelfTutorialPart() = default;
StoreInShelfTutorialPart::~StoreInShelfTutorialPart() = default;

void StoreInShelfTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_storage", _storage);
    v.Field("_count", _count);
    v.Field("_waitInterval", _waitInterval);
}

engine::GameObject* StoreInShelfTutorialPart::TargetObject() const { return &gameObject(); }

void StoreInShelfTutorialPart::StartTutorPart() {
    _currentCount = 0;
    // Dropping the old subscription first keeps a restarted step from counting each push twice.
    if (_storage) {
        _storage->PushEvent.Unsubscribe(this, &StoreInShelfTutorialPart::OnPush);
        _storage->PushEvent.Subscribe(this, &StoreInShelfTutorialPart::OnPush);
    }
    BaseTutorialPart::StartTutorPart();
    // Built anew on each start with the current _waitInterval. Its callback names the base
    // Activate, since the override would merely start the timer again.
    _activateTImer = std::make_unique<CoroutineWrapper::Timer>(
        *this, [this] { BaseTutorialPart::Activate(); }, _waitInterval, false);
}

void StoreInShelfTutorialPart::OnPush() {
    ++_currentCount;
    if (_currentCount != _count) return;
    engine::Preferences().SetInt(PreferenceKeys::CompleteShelfStoragePart, 1);
    Activate();
    // With _count 2 the second push ends the listening, so CurrentCount() stays at 2 until the
    // step is started again.
    if (_storage) _storage->PushEvent.Unsubscribe(this, &StoreInShelfTutorialPart::OnPush);
}

void StoreInShelfTutorialPart::Activate() {
    if (_activateTImer) _activateTImer->Start();
}
