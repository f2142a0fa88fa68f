#include "frame/coroutines/CoroutineObject.h"

namespace CoroutineWrapper {

void CoroutineObject::Start() {
    Stop();
    // The handle must be in place before the body runs: a body (a zero-period
    // timer, say) may stop or restart this object from its first step.
    Owner().StartCoroutine(Process(), CoroutineSlot());
}

void CoroutineObject::Stop() {
    if (!IsProcessing()) return;
    Owner().StopCoroutine(Coroutine());
    SetCoroutine({});
}

engine::Routine CoroutineObject::Process() {
    co_await Routine()();
    SetCoroutine({});
}

}  // namespace CoroutineWrapper
