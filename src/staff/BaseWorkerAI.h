// The core every hired worker shares (assistant, cashier, waiter): the walks
// to a wait point and to the trashcan, and the reactions to its carrier's
// events. The trashcan opens its lid for any worker and takes items only from
// one that is heading there to throw leftovers away.
//
// What is here is what the storages ask of a worker; the walking and the job
// selection come with the staff code.
#pragma once

#include "platform/core/Component.h"
#include "storages/ITrashcanThrowing.h"
#include "upgrades/IUpgradable.h"

class AssistantGatherer;

class BaseWorkerAI : public engine::Component, public IUpgradable, public ITrashcanThrowing {
public:
    AssistantGatherer* Gatherer() const { return _gatherer; }
    // On its way to the trashcan, or standing at it.
    bool GoingToTrashcan() const { return _goingToTrashcan; }

protected:
    void SetGoingToTrashcan(bool going) { _goingToTrashcan = going; }

    AssistantGatherer* _gatherer = nullptr;

private:
    bool _goingToTrashcan = false;
};
