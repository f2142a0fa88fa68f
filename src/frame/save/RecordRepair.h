// A value read back from a record that its level cannot hold (a wallet below
// zero, a price above its start, a step outside the chain) is set to the
// nearest value the level allows, never kept:
//
//   _model.SetMoney(SaveSystem::Repaired(owner, fileName, "_money", _model.Money(), 0, INT32_MAX));
//
// Where the owner's own restore already settles such a value (an upgrade
// level beyond its table, a shelf count beyond its slots), it only reports
// what it uses instead (SaveSystem::ReportRepair); the record keeps the value
// until the next change writes a sound one.
//
// Each repair writes one `repaired` trace line (record, field, old and new
// value) and one persistence log line; the player is not told and plays on.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class Component;
}

namespace SaveSystem {

std::int32_t Repaired(const engine::Component& owner, std::string_view record, std::string_view field,
                      std::int32_t value, std::int32_t low, std::int32_t high);

// Traces (when `owner` is given) and logs that `field` of `record` held `old`
// and the game uses `used` instead.
void ReportRepair(const engine::Component* owner, std::string_view record, std::string_view field, std::int32_t old,
                  std::int32_t used);

}  // namespace SaveSystem
