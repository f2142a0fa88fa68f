/*
 * Passes the label reference to the field visitor as required.
 */
#include "presentation/BalanceView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Text.h"

void BalanceView::Fields(engine::FieldVisitor& v) { v.Field("_text", _text, engine::Required{}); }
