/*
 * Starts, stops and clears one owned routine.
 */
#pragma once

#include "frame/coroutines/BaseCoroutineObject.h"

namespace CoroutineWrapper {

class CoroutineObject final : public BaseCoroutineObject {
public:
    using BaseCoroutineObject::BaseCoroutineObject;
    // Process resumes through this object, so it is stopped before the members go.
    ~CoroutineObject() override { Stop(); }

    void Start() override;
    void Stop() override;

private:
    engine::Routine Process();
};

}  // namespace CoroutineWrapper
