// The JSON form of a save record used by barnloop-saves:
//
//   {"class":"LevelModel","members":{"_level":1,"_progress":0.5,...}}
//
// Members in file order. Int32 as integers; Single as the shortest decimal
// that reads back to the same float ("NaN", "Infinity", "-Infinity" as
// strings); Boolean as true/false; DateTime as {"ticks":N,"kind":K} with K 0
// unspecified, 1 UTC, 2 local; the list as an array of integers or null.
#pragma once

#include <string>
#include <string_view>

#include "platform/persistence/NrbfRecord.h"

namespace saves {

std::string ToJson(const engine::nrbf::ClassRecord& record);

// Raises std::runtime_error saying what is wrong: not JSON, an unknown class,
// a missing, extra or mistyped member, a value out of range.
engine::nrbf::ClassRecord FromJson(std::string_view text);

}  // namespace saves
