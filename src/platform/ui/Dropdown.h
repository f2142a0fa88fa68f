// A drop-down list: the model of a UI drop-down widget. It holds its options
// and the index chosen; choosing (SetValue, what a player's pick ends in)
// raises onValueChanged with the new index when it differs, while
// SetValueWithoutNotify only shows a value. Indices outside the options are
// refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {

class Dropdown : public Component {
public:
    Event<std::int32_t> onValueChanged;

    const std::vector<std::string>& Options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    std::int32_t Value() const { return value_; }
    // False when the index is not one of the options or the widget is not active.
    bool SetValue(std::int32_t index);
    void SetValueWithoutNotify(std::int32_t index);

    void Fields(FieldVisitor& v) override;

private:
    bool Holds(std::int32_t index) const { return index >= 0 && index < static_cast<std::int32_t>(options_.size()); }

    std::vector<std::string> options_;
    std::int32_t value_ = 0;
};

}  // namespace engine
