// "Build this": runs while the build place is paid for and completes when the
// building has finished rising (BuildEvent). It counts as complete as soon as
// the place's price is paid, so a place paid in an earlier run counts at load
// even if the level was left while the building rose; started again in that
// state it completes at once. While it runs the ground line shows the way
// whenever the player can pay. A building torn down saves the step as done.
#pragma once

#include "progression/BaseTutorialPart.h"

class BaseProceduralAnimation;
class BuildPlace;
class GroundArrowTutorPointer;

class BuildTutorialPart final : public BaseTutorialPart {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Constructor(GroundArrowTutorPointer* arrow) { _groundArrow = arrow; }
    void Inject(engine::Container& container) override;

    engine::GameObject* TargetObject() const override;
    bool IsComplite() const override;
    void StartTutorPart() override;
    float GetProgress() const override { return _complitePart; }

    BaseProceduralAnimation* Anim() const { return _anim; }

protected:

private:
    void OnBuilt();
    void OnDestroing() { SaveResult(); }
    void CheckPlayerMoney();
    void Unsubscribe();

    BuildPlace* _buildPlace = nullptr;
    BaseProceduralAnimation* _anim = nullptr;
    GroundArrowTutorPointer* _groundArrow = nullptr;
};
