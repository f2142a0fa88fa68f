#include "staff/Catcher.h"

#include "platform/core/GameObject.h"
#include "staff/Thief.h"
#include "storages/BodyComponent.h"

void Catcher::OnTriggerEnter(engine::Collider& other) {
    Thief* thief = BodyComponent<Thief>(other);
    // A thief is caught once a raid; touching him again changes nothing.
    if (!thief || !thief->InProcess() || thief->Failed()) return;
    thief->DropStealed();
    CatchedEvent.Invoke();
}

void Catcher::Show(bool shown) { gameObject().SetActive(shown); }
