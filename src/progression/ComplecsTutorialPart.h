// A step made of inner steps run one after another: each inner step's
// successor (entry 0 of its own _nextTutorParts) starts when it finishes, and
// the last one's finish completes this step. The inner steps are not in the
// controller's chain.
#pragma once

#include "progression/BaseTutorialPart.h"

class ComplecsTutorialPart final : public BaseTutorialPart {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::GameObject* TargetObject() const override;
    void StartTutorPart() override;
    float GetProgress() const override { return _complitePart; }

    const std::vector<BaseTutorialPart*>& Parts() const { return _parts; }

protected:
    void Awake() override;

private:
    void StartNext(BaseTutorialPart* next);
    void OnLastFinished(BaseTutorialPart*) { Activate(); }

    std::vector<BaseTutorialPart*> _parts;
};
