// The log line of a persistence trouble the game survives (an unreadable save
// moved aside, a background write that failed). Safe from any thread.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

using PersistenceLogSink = std::function<void(std::string_view line)>;

void LogPersistence(std::string_view line);
// Tests capture the lines; an empty sink restores the default (stderr). Returns the previous sink.
PersistenceLogSink SetPersistenceLogSink(PersistenceLogSink sink);

}  // namespace engine
