// Marks the carriers that harvest fields: the player and the assistants (and
// so the waiters and the thief, which are assistants too).
#pragma once

class IFieldGatherer {
public:
    virtual ~IFieldGatherer() = default;
};
