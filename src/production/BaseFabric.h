// A production building: it turns the items of its input loaders into the
// product of its output storage, one timed cycle at a time.
//
// Storages know a fabric only through this: whether a cycle is in progress
// (IsReady false) and the poke after every transfer (StartProduce), which is
// what keeps a fabric running without a timer of its own.
#pragma once

#include "platform/core/Component.h"

class BaseFabric : public engine::Component {
public:
    // True when no cycle is in progress.
    bool IsReady() const { return _isReady; }
    // Starts a cycle when none runs and the output has room; otherwise nothing.
    virtual void StartProduce() = 0;

protected:
    void SetIsReady(bool isReady) { _isReady = isReady; }

private:
    bool _isReady = true;
};
