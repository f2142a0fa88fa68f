// A storage that gatherers put into: the inputs of fabrics; the loading bay
// of a car (CarLoader) and the cash desk's part counter build on it.
//
// Gatherers are served in order of arrival; each available one gives at most
// one item of this storage's kind per step. At capacity the test fails and the
// put routine ends; while somebody stays in reach, the next gather tick checks
// again.
#pragma once

#include <vector>

#include "platform/events/Event.h"
#include "storages/BaseStorage.h"

class ResourceLoader : public BaseStorage {
public:
    // Raised for every item loaded.
    engine::Event<BaseCarriedObject*> LoadingEvent;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
    virtual bool CheckingAvailability();
    virtual void OnSuccess();

private:
    std::vector<BaseGatherer*> _snapshot;
};
