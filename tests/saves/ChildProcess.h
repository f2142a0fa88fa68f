// Crash tests kill a writer at a chosen moment. The writer runs in a fresh
// process (the test binary started again, see ChildProcess.cpp), never in a
// fork of the test: a fork of a process with running threads (the background
// writer, the sanitizer's own) may inherit a lock held by one of them and hang.
#pragma once

#include <sys/types.h>

#include <string>

namespace savetest {

// How a child loading a record it cannot open ends (owner-load-*): 0 when all
// went as it should. Above 1, which the sanitizers exit with.
namespace OwnerLoadExit {
inline constexpr int RecordCameBack = 11;
inline constexpr int NotMovedAside = 12;
inline constexpr int NotReported = 13;
inline constexpr int NoSetup = 14;
}  // namespace OwnerLoadExit

// Starts this test binary again as `role` working on `path`; returns its pid.
pid_t SpawnChild(const std::string& role, const std::string& path);
// Waits for the child; true when a signal ended it.
bool WaitKilledBySignal(pid_t child);

}  // namespace savetest
