/*
 * Asks the engine whether the routine still runs; an empty handle answers false at once.
 */
#include "frame/coroutines/BaseCoroutineObject.h"

#include "platform/core/Engine.h"

namespace CoroutineWrapper {

bool BaseCoroutineObject::IsProcessing() const {
    return coroutine_ && owner_->engine().Routines().IsRunning(coroutine_);
}

}  // namespace CoroutineWrapper
