/*
 * Builds a prefixed stderr line, then passes the raw parts to subscribers. An exception
 * "bad_alloc" with trace "in Update" prints as "barnloop: exception: bad_alloc (in Update)"; an
 * empty trace drops the brackets.
 */
#include "platform/core/Debug.h"

#include <cstdio>
#include <string>

namespace engine {

Debug::LogMessageEvent& Debug::LogMessageReceived() {
    static LogMessageEvent received;
    return received;
}

void Debug::Write(std::string_view message, std::string_view stackTrace, LogType type) {
    std::string line = "barnloop: ";
    if (type == LogType::Exception) line += "exception: ";
    line += message;
    if (!stackTrace.empty()) {
        line += " (";
        line += stackTrace;
        line += ')';
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
    LogMessageReceived().Invoke(message, stackTrace, type);
}

}  // namespace engine
