/*
 * Exposes the hiring place and the assistant's cost as named fields.
 */
#include "upgrades/BaseUpgrader.h"

#include "platform/scene/FieldVisitor.h"
#include "purchases/HiringWorkerPlace.h"

void BaseUpgrader::Fields(engine::FieldVisitor& v) {
    v.Field("_hiringPlace", _hiringPlace);
    v.Field("_createAssistantCost", _createAssistantCost);
}
