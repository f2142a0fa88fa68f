// A progress bar: the value its owner writes (0 to 1, the bar's fill) and a
// text beside it such as 3/7. The quest controller writes both; the client
// draws them.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class Text;
}

class Progressbar final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    void SetProgress(float value);
    void SetProgressText(const std::string& text);

    float Value() const { return _value; }
    engine::Text* ProgressText() const { return _progressText; }

private:
    engine::Text* _progressText = nullptr;
    float _value = 0.f;
};
