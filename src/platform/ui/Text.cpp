/*
 * Passes the label's string and its placement settings to a field visitor.
 */
#include "platform/ui/Text.h"

#include "platform/scene/FieldVisitor.h"

namespace engine {

void Text::Fields(FieldVisitor& v) {
    v.Field("text", text_);
    v.Field("inWorld", inWorld_);
    v.Field("showWithin", showWithin_);
}

}  // namespace engine
