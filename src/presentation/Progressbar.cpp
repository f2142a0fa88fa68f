/*
 * Keeps the fill clamped to 0..1, so 1.4 is stored as 1, and forwards text only when _progressText
 * is set.
 */
#include "presentation/Progressbar.h"

#include <algorithm>

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Text.h"

void Progressbar::Fields(engine::FieldVisitor& v) { v.Field("_progressText", _progressText); }

void Progressbar::SetProgress(float value) { _value = std::clamp(value, 0.f, 1.f); }

void Progressbar::SetProgressText(const std::string& text) {
    if (_progressText) _progressText->SetText(text);
}
