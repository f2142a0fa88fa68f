/*
 * Runs its inner steps as one step: starting it starts the first, and each finish event starts the
 * successor it carries until the last one completes the whole.
 */
#include "progression/ComplecsTutorialPart.h"

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"

void ComplecsTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_parts", _parts);
}

engine::GameObject* ComplecsTutorialPart::TargetObject() const { return &gameObject(); }

void ComplecsTutorialPart::Awake() {
    BaseTutorialPart::Awake();
    if (_parts.empty()) return;
    // With three parts, 0 and 1 get StartNext(); part 2 must not, since a chain's last step hands
    // on itself and would start again.
    for (std::size_t i = 0; i + 1 < _parts.size(); ++i) {
        if (_parts[i]) _parts[i]->FinishTutorPartEvent.Subscribe(this, &ComplecsTutorialPart::StartNext);
    }
    if (_parts.back()) _parts.back()->FinishTutorPartEvent.Subscribe(this, &ComplecsTutorialPart::OnLastFinished);
}

void ComplecsTutorialPart::StartTutorPart() {
    BaseTutorialPart::StartTutorPart();
    if (!_parts.empty() && _parts.front()) _parts.front()->StartTutorPart();
}

void ComplecsTutorialPart::StartNext(BaseTutorialPart* next) {
    if (next) next->StartTutorPart();
}
