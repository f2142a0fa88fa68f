/*
 * With room for 3 dishes, a waiter holding 3 may still unload but not load.
 */
#include "gatherers/WaiterGatherer.h"

bool WaiterGatherer::IsAvailable(BaseStorage* storage, bool isLoadingToStorage) {
    return Serves(storage) && (isLoadingToStorage || _stack.Count() < _stack.MaxSize());
}
