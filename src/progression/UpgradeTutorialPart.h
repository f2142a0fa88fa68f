// "Hire a worker here": completes when the upgrade station is activated, which
// its hiring place does once paid. It counts as complete as soon as the hiring
// place's price is paid; started again in that state it completes at once.
// The ground line shows the way whenever the player can pay the hire.
#pragma once

#include "progression/BaseTutorialPart.h"

class BaseProceduralAnimation;
class BaseUpgrader;
class GroundArrowTutorPointer;

class UpgradeTutorialPart final : public BaseTutorialPart {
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
    void OnDestroy() override;

private:
    void OnActivated();
    void CheckPlayerMoney();
    void Unsubscribe();
    std::int32_t Price() const;

    BaseUpgrader* _upgradePlace = nullptr;
    BaseProceduralAnimation* _anim = nullptr;
    GroundArrowTutorPointer* _groundArrow = nullptr;
};
