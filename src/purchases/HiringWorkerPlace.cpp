/*
 * Reports a hired worker through CompleteHiringEvent, on purchase and on loading a paid record,
 * and keeps the trigger volume in step with the blocked and bought states.
 */
#include "purchases/HiringWorkerPlace.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Text.h"
#include "presentation/BaseProceduralAnimation.h"

void HiringWorkerPlace::Fields(engine::FieldVisitor& v) {
    BaseBuyPlace::Fields(v);
    v.Field("_collider", _collider);
    v.Field("_blocked", _blocked);
    v.Field("_unblockedPlane", _unblockedPlane);
    v.Field("_blockedPlane", _blockedPlane);
}

void HiringWorkerPlace::SetBlocked(bool blocked) {
    _blocked = blocked;
    if (_blockedPlane) _blockedPlane->SetActive(blocked);
    // A bought place keeps its volume off: it never takes money again.
    if (_collider) _collider->SetEnabled(!blocked && !IsBought());
    if (_unblockedPlane) _unblockedPlane->SetActive(!blocked);
}

void HiringWorkerPlace::Unlock() {
    SetBlocked(false);
    MutableModel().SetIsUnlocked(true);
    SaveModel();
}

// Runs after RestoreBought, so without the IsBought check in SetBlocked it would switch a paid
// place's volume on again. A saved unlock overrides the scene's _blocked; a record without one
// leaves the scene's value standing.
void HiringWorkerPlace::AfterLoad() {
    if (Model().IsUnlocked()) _blocked = false;
    SetBlocked(_blocked);
}

void HiringWorkerPlace::Buy() {
    if (_collider) _collider->SetEnabled(false);
    CompleteHiringEvent.Invoke();
    StopRoutines();
    SaveModel();
    HideLabel();
    SetEnabled(false);
    if (Anim()) Anim()->Play();
}

void HiringWorkerPlace::RestoreBought() {
    if (_collider) _collider->SetEnabled(false);
    CompleteHiringEvent.Invoke();
    if (Anim()) Anim()->Play();
    StopRoutines();
}
