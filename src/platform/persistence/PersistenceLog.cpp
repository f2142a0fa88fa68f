#include "platform/persistence/PersistenceLog.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

PersistenceLogSink& Sink() {
    static PersistenceLogSink sink;
    return sink;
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
