// Crash tests kill a writer at a chosen moment. The writer runs in a fresh
// process (the test binary started again, see ChildProcess.cpp), never in a
// fork of the test: a fork of a process with running threads (the background
// writer, the sanitizer's own) may inherit a lock held by one of them and hang.
#pragma once

#include <sys/types.h>

#include <string>

namespace savetest {

// Starts this test binary again as `role` working on `path`; returns its pid.
pid_t SpawnChild(const std::string& role, const std::string& path);
// Waits for the child; true when a signal ended it.
bool WaitKilledBySignal(pid_t child);

}  // namespace savetest
