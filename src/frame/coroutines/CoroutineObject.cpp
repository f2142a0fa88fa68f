#include "frame/coroutines/CoroutineObject.h"

namespace CoroutineWrapper {

void CoroutineObject::Start() {
    Stop();
    // A body that ends before its first wait clears the handle inside this
    // call; StartCoroutine then returns an empty handle, so nothing stale stays.
    SetCoroutine(Owner().StartCoroutine(Process()));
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
