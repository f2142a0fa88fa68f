// What the customer generator reads of the level's quest chain, which lies on
// a higher floor (progression: Quest implements IQuestSteps, each of its steps,
// BaseTutorialPart, IQuestStep): its steps in order, when each finishes, and
// how far the chain is. The generator raises its cap as listed steps finish.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/events/Event.h"

class IQuestStep {
public:
    virtual ~IQuestStep() = default;
    // `finished` runs each time the step finishes, until the connection ends
    // (with the step, or disconnected).
    virtual engine::Connection ConnectFinished(std::function<void()> finished) = 0;
};

class IQuestSteps {
public:
    virtual ~IQuestSteps() = default;
    virtual std::size_t StepCount() const = 0;
    // Step `index` (below StepCount()); nullptr for a step the scene left out.
    virtual IQuestStep* Step(std::size_t index) const = 0;
    // 0 before the first step is done, 1 when every step is.
    virtual float Progress() const = 0;
};
