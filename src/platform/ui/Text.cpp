#include "platform/ui/Text.h"

#include "platform/scene/FieldVisitor.h"

namespace engine {

void Text::Fields(FieldVisitor& v) { v.Field("text", text_); }

}  // namespace engine
