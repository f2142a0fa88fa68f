// The game's log. Each message has a type; whoever listens to
// LogMessageReceived hears every one (the analytics reporter forwards the
// exceptions to its service), and each is written to stderr as a
// "barnloop: " line.
//
//   engine::Debug::LogError("the road has no end");
//   engine::Debug::LogException("bad_alloc", "in Update of Player (PlayerMover), frame 120");
//   engine::EventToken t = engine::Debug::LogMessageReceived().Subscribe(
//       [](std::string_view message, std::string_view stackTrace, engine::LogType type) { ... });
//
// The engine logs an exception that escapes a frame, with where it was
// thrown, before passing it on (Engine::Step). Main thread only.
#pragma once

#include <string_view>

#include "platform/events/Event.h"

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

class Debug {
public:
    using LogMessageEvent = Event<std::string_view, std::string_view, LogType>;

    static void Log(std::string_view message) { Write(message, {}, LogType::Log); }
    static void LogWarning(std::string_view message) { Write(message, {}, LogType::Warning); }
    static void LogError(std::string_view message) { Write(message, {}, LogType::Error); }
    // stackTrace: where it was thrown, as far as the thrower knows.
    static void LogException(std::string_view message, std::string_view stackTrace) {
        Write(message, stackTrace, LogType::Exception);
    }

    // (message, stack trace, type) of every message logged.
    static LogMessageEvent& LogMessageReceived();

private:
    static void Write(std::string_view message, std::string_view stackTrace, LogType type);
};

}  // namespace engine
