#include "platform/persistence/PersistenceLog.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Never destroyed: the background writer drains its queue from a static destructor at
// exit and may still log a failed save then, whatever order the statics went up in.
std::mutex& LogMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

PersistenceLogSink& Sink() {
    static auto* sink = new PersistenceLogSink;
    return *sink;
}

}  // namespace

void LogPersistence(std::string_view line) {
    std::lock_guard lock(LogMutex());
    if (Sink()) Sink()(line);
    else std::fprintf(stderr, "barnloop: %.*s\n", static_cast<int>(line.size()), line.data());
}

PersistenceLogSink SetPersistenceLogSink(PersistenceLogSink sink) {
    std::lock_guard lock(LogMutex());
    std::swap(Sink(), sink);
    return sink;
}

}  // namespace engine
