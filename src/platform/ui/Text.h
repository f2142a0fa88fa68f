// A text label: the model of a UI text widget. The client draws it; game code
// only writes the string.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"

namespace engine {

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    void Fields(FieldVisitor& v) override;

private:
    std::string text_;
};

}  // namespace engine
