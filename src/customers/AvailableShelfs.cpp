#include "customers/AvailableShelfs.h"

#include "items/CarriedObjectsStack.h"
#include "storages/BaseStorage.h"

// Built here once, so a change of BaseStorage that breaks the registry fails the build.
template class BasicAvailableShelfs<BaseStorage>;
