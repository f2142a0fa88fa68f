/*
 * Clamps a loaded record value into the range its level allows and reports it when that changed
 * it. Repaired only returns the number; storing it back in the record is left to the caller.
 */
#include "frame/save/RecordRepair.h"

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/persistence/PersistenceLog.h"

namespace SaveSystem {

void ReportRepair(const engine::Component* owner, std::string_view record, std::string_view field, std::int32_t old,
                  std::int32_t used) {
    // Without an owner there is no engine to trace to, so only the log line is written.
    if (owner)
        owner->engine().Trace().Emit(engine::trace::Repaired,
                                     {{"record", record}, {"field", field}, {"old", old}, {"new", used}});
    engine::LogPersistence("the record " + std::string(record) + " held " + std::string(field) + " = " +
                           std::to_string(old) + ", which the level cannot hold; it is " + std::to_string(used) +
                           " now");
}

std::int32_t Repaired(const engine::Component& owner, std::string_view record, std::string_view field,
                      std::int32_t value, std::int32_t low, std::int32_t high) {
    // std::clamp needs its upper bound not below the lower, so an inverted range collapses to low:
    // with low 0 and high -1, a value of 5 becomes 0.
    const std::int32_t sound = std::clamp(value, low, std::max(low, high));
    if (sound != value) ReportRepair(&owner, record, field, value, sound);
    return sound;
}

}  // namespace SaveSystem
