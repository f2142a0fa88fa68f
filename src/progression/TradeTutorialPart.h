// "Serve a customer": completes when a customer is served at the counter.
#pragma once

#include "progression/BaseTutorialPart.h"

class OrderLoader;

class TradeTutorialPart final : public BaseTutorialPart {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::GameObject* TargetObject() const override;
    void StartTutorPart() override;
    float GetProgress() const override { return _complitePart; }

protected:

private:
    void OnServed();

    OrderLoader* _orderLoader = nullptr;
};
