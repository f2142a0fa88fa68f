/*
 * Exposes only the label to the field visitor; _inProcess is runtime state.
 */
#include "presentation/MoneyNotification.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Text.h"

void MoneyNotification::Fields(engine::FieldVisitor& v) { v.Field("_text", _text); }
