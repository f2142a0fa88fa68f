// How many copies a pool may make up front when its level loads; a scene asking for
// more is refused by the loader, naming the field.
#pragma once

#include "platform/scene/FieldVisitor.h"

inline constexpr engine::Range kPoolSizes{0, 500};
