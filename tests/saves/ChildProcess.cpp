#include "ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "SaveTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/PreferenceStore.h"

extern char** environ;

namespace savetest {

namespace {

constexpr const char* kRoleVariable = "BARNLOOP_TEST_CHILD_ROLE";
constexpr const char* kPathVariable = "BARNLOOP_TEST_CHILD_PATH";

// Three frames end with their preferences on disk; the fourth frame's change
// is still in memory when the process dies.
[[noreturn]] void PreferencesKilledMidFrame(const std::string& path) {
    engine::BackgroundWriter own;
    engine::Engine eng;
    engine::PreferenceStore prefs(path, own);
    prefs.FlushAtEndOfFrames(&eng);
    for (int frame = 1; frame <= 3; ++frame) {
        prefs.SetInt("frame" + std::to_string(frame), frame);
        eng.Step(1.f / 60);
        own.Flush();  // the rest of a frame's time: the writer keeps up
    }
    prefs.SetInt("frame4", 4);
    kill(getpid(), SIGKILL);
    std::abort();
}

// Replaces one file with two alternating records until killed.
[[noreturn]] void WriterUntilKilled(const std::string& path) {
    const auto cases = AllRecordCases();
    const Bytes shortRecord = SaveSystem::Encode(*cases[8].make());
    const Bytes longRecord = SaveSystem::Encode(*cases[11].make());
    for (unsigned i = 0;; ++i) engine::WriteFileAtomically(path, i % 2 ? longRecord : shortRecord);
}

// Runs before main when this binary was started as a child.
const bool kIsChild = [] {
    const char* role = std::getenv(kRoleVariable);
    const char* path = std::getenv(kPathVariable);
    if (!role || !path) return false;
    const std::string_view r = role;
    if (r == "preferences-killed-mid-frame") PreferencesKilledMidFrame(path);
    if (r == "writer-until-killed") WriterUntilKilled(path);
    std::_Exit(3);
}();

}  // namespace

pid_t SpawnChild(const std::string& role, const std::string& path) {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) variables.emplace_back(*e);
    variables.push_back(std::string(kRoleVariable) + "=" + role);
    variables.push_back(std::string(kPathVariable) + "=" + path);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return child;
}

bool WaitKilledBySignal(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status);
}

}  // namespace savetest
