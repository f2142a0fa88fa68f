// "Buy this place": completes when the buy place is bought, hiding the quest
// panel it names. While it runs the ground line shows the way whenever the
// player can pay the price. A place bought in an earlier run completes the
// step as soon as it starts: its BuyEvent will not come again.
#pragma once

#include "progression/BaseTutorialPart.h"

class BaseBuyPlace;
class BaseProceduralAnimation;
class GroundArrowTutorPointer;

class ActivationZoneTutorialPart final : public BaseTutorialPart {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::GameObject* TargetObject() const override;
    void StartTutorPart() override;
    float GetProgress() const override { return _complitePart; }

    BaseProceduralAnimation* Anim() const { return _anim; }

protected:
    void OnDestroy() override;

private:
    void OnBought();
    void HideQuestPanel();
    void CheckPlayerMoney();
    void Unsubscribe();

    BaseBuyPlace* _buyPlace = nullptr;
    engine::GameObject* _questPanel = nullptr;
    BaseProceduralAnimation* _anim = nullptr;
    GroundArrowTutorPointer* _groundArrow = nullptr;
};
