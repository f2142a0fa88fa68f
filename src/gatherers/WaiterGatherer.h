// The waiter's carrier: it carries mixed dishes, so a storage's kind plays no
// part; only its own storages, and room unless it is unloading.
#pragma once

#include "gatherers/AssistantGatherer.h"

class WaiterGatherer : public AssistantGatherer {
public:
    bool IsAvailable(BaseStorage* storage, bool isLoadingToStorage) override;
};
