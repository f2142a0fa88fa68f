/*
 * Formats the HUD's quest text and switches between its two buttons. SetText splits the string
 * into words and wraps all but the first in a colour tag, built by HexOfColour from the panel's
 * colour field. Text therefore returns the tagged string, not the value passed in. Unset
 * references are skipped, and the getters then give an empty string.
 */
#include "progression/QuestPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Clamping keeps each channel at two digits, so six characters and the terminator fit the buffer:
// 0.5 gives 127.5, rounded to 128, written 80.
std::string HexOfColour(engine::Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return hex;
}

}  // namespace

void QuestPanel::Fields(engine::FieldVisitor& v) {
    v.Field("_questDescription", _questDescription);
    v.Field("_mainPartDescriptionColor", _mainPartDescriptionColor);
    v.Field("_completedQuestsCout", _completedQuestsCout);
    v.Field("_questImage", _questImage);
    v.Field("_questButton", _questButton);
    v.Field("_completeButton", _completeButton);
}

std::string QuestPanel::Text() const { return _questDescription ? _questDescription->text() : std::string{}; }

// Splitting on whitespace collapses runs of spaces and line breaks into single spaces; a one-word
// value still gets an empty colour tag.
void QuestPanel::SetText(const std::string& value) {
    std::istringstream words(value);
    std::string first;
    words >> first;
    std::string text = first + " <color=#" + HexOfColour(_mainPartDescriptionColor) + ">";
    for (std::string word; words >> word;) text += word + " ";
    text += "</color>";
    if (_questDescription) _questDescription->SetText(std::move(text));
}

std::string QuestPanel::CompletedQuestsCout() const {
    return _completedQuestsCout ? _completedQuestsCout->text() : std::string{};
}

void QuestPanel::SetCompletedQuestsCout(const std::string& value) {
    if (_completedQuestsCout) _completedQuestsCout->SetText(value);
}

void QuestPanel::Complete() {
    if (_questButton) _questButton->SetActive(false);
    if (_completeButton) _completeButton->SetActive(true);
}

void QuestPanel::Restart() {
    if (_questButton) _questButton->SetActive(true);
    if (_completeButton) _completeButton->SetActive(false);
}
