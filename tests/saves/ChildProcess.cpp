#include "ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "SaveTestSupport.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/PlayerGathererModel.h"
#include "platform/core/Engine.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PersistenceLog.h"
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

// Loads the wallet's record at `path` as its owner does, its opening made to
// fail with `error`: EACCES as a user who may not read it (the test made it
// unreadable; root reads anything, so a child of root gives up root first),
// ELOOP on the loop of links the test made, EMFILE as the system fails an
// open with every descriptor of the process in use. That last one is put in
// at the opening call: a process really left without descriptors is stopped
// by its own sanitizer runtime, which checks a pointer's type by writing to a
// pipe and reports any type it cannot check so as a bad one. Exits 0 when the
// owner got no record, the file went aside, and one log line said so with the
// reason; otherwise the exit status (above the sanitizers' own) says which of
// those failed.
[[noreturn]] void OwnerLoadFailing(const std::string& path, int error) {
    if (error == EACCES && geteuid() == 0 && setuid(65534) != 0) std::_Exit(OwnerLoadExit::NoSetup);
    const std::filesystem::path file(path);
    engine::SetDataPath(file.parent_path().string());
    std::vector<std::string> lines;
    engine::SetPersistenceLogSink([&](std::string_view line) { lines.emplace_back(line); });
    if (error == EMFILE)
        engine::SetOpenForReading([](const char*, int) {
            errno = EMFILE;
            return -1;
        });
    if (SaveSystem::LoadForOwner<PlayerGathererModel>(file.filename().string())) std::_Exit(OwnerLoadExit::RecordCameBack);
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 || lstat((path + ".corrupt").c_str(), &info) != 0)
        std::_Exit(OwnerLoadExit::NotMovedAside);
    const std::string reason = std::generic_category().message(error);
    if (lines.size() != 1 || lines[0].find(reason) == std::string::npos || lines[0].find("moved aside") == std::string::npos)
        std::_Exit(OwnerLoadExit::NotReported);
    std::_Exit(0);
}

// Runs before main when this binary was started as a child.
const bool kIsChild = [] {
    const char* role = std::getenv(kRoleVariable);
    const char* path = std::getenv(kPathVariable);
    if (!role || !path) return false;
    const std::string_view r = role;
    if (r == "preferences-killed-mid-frame") PreferencesKilledMidFrame(path);
    if (r == "writer-until-killed") WriterUntilKilled(path);
    if (r == "owner-load-eacces") OwnerLoadFailing(path, EACCES);
    if (r == "owner-load-emfile") OwnerLoadFailing(path, EMFILE);
    if (r == "owner-load-eloop") OwnerLoadFailing(path, ELOOP);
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
