// An upgrade station: owns the upgrade tables of one building (or of the
// player) and answers the buttons of that object's plate in the upgrade menu.
// A station with a hiring place creates its worker when that place is paid.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/events/Event.h"

class HiringWorkerPlace;

class BaseUpgrader : public engine::Component {
public:
    engine::Event<> IntermediateEvent;

    void Fields(engine::FieldVisitor& v) override;

    HiringWorkerPlace* HiringPlace() const { return _hiringPlace; }
    std::int32_t CreateAssistantCost() const { return _createAssistantCost; }

    virtual void Activate() { IntermediateEvent.Invoke(); }
    virtual void Deactivate() {}

protected:
    HiringWorkerPlace* _hiringPlace = nullptr;
    std::int32_t _createAssistantCost = 0;
};
