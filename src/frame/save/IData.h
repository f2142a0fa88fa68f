// The marker of persisted records: every save record derives from it, and a
// loaded file that does not hold one is an error.
#pragma once

namespace SaveSystem {

class IData {
public:
    virtual ~IData() = default;
};

}  // namespace SaveSystem
