/*
 * Decides where the game's data lives and which names a record may have there, and readies the
 * directory at start. The resolved path is kept in one process-wide variable and ends in '/', so a
 * file name can be appended directly. OpenDataDirectory creates the directory, takes the lock,
 * finishes an interrupted commit, sweeps leftover temporary files and probes for writing, in that
 * order. The lock has to come before anything that changes records, and recovery before the sweep.
 */
#include "platform/persistence/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/PersistenceLog.h"
#include "platform/persistence/PreferenceStore.h"

namespace engine {

namespace {

// An empty path would become "/", the root, which is why ResolveDataPath passes its candidates
// through NonEmpty first.
std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::optional<std::string> NonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) return std::nullopt;
    return value;
}

// getpwuid_r returns 0 with a null result when the user has no entry, so both are checked. pw_dir
// points into the local buffer and must be copied before returning.
std::optional<std::string> HomeFromPasswd() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    return NonEmpty(std::string(found->pw_dir));
}

std::optional<std::string>& Current() {
    static std::optional<std::string> path;
    return path;
}

}  // namespace

// The option and BARNLOOP_DATA_DIR name the directory itself, while XDG_DATA_HOME and the home
// directory get a subdirectory added. With only HOME set to "/home/player" the result is
// "/home/player/.local/share/barnloop/". An empty value counts as unset.
std::string ResolveDataPath(const std::optional<std::string>& dataDirOption, const EnvironmentLookup& env) {
    if (auto dir = NonEmpty(dataDirOption)) return WithSeparator(*dir);
    if (auto dir = NonEmpty(env("BARNLOOP_DATA_DIR"))) return WithSeparator(*dir);
    // A relative XDG_DATA_HOME is passed over, since it would make the place of the saves depend
    // on the working directory.
    if (auto xdg = NonEmpty(env("XDG_DATA_HOME")); xdg && xdg->front() == '/') return WithSeparator(*xdg) + "barnloop/";
    auto home = NonEmpty(env("HOME"));
    if (!home) home = HomeFromPasswd();
    if (!home) throw std::runtime_error("no data directory: set --data-dir, BARNLOOP_DATA_DIR or HOME");
    return WithSeparator(*home) + ".local/share/barnloop/";
}

std::string ResolveDataPath(const std::optional<std::string>& dataDirOption) {
    return ResolveDataPath(dataDirOption, [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

// The environment is read on the first call unless SetDataPath came earlier. The reference is to
// the stored string, so a later SetDataPath changes what its holder sees.
const std::string& DataPath() {
    if (!Current()) Current() = ResolveDataPath(std::nullopt);
    return *Current();
}

void SetDataPath(std::string path) { Current() = WithSeparator(std::move(path)); }

// Returns the rest of a sentence whose subject is the name, or an empty string when the name is
// acceptable. Length is counted in bytes, so a letter outside ASCII uses up more than one.
std::string RecordFileNameProblem(std::string_view name) {
    if (name.empty()) return "is empty";
    if (name.size() > MaxRecordFileNameBytes)
        return "is " + std::to_string(name.size()) + " bytes long; a record file name may have at most " +
               std::to_string(MaxRecordFileNameBytes);
    if (name == "." || name == "..") return "is not a file name";
    for (const char c : name) {
        if (c == '/') return "holds a '/', which would put the record outside the data directory";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "holds a NUL or other control byte";
    }
    if (name == PreferenceStore::FileName) return "is the file of the preference store";
    if (name == ConfigurationFileName) return "is the file of the game's configuration";
    if (name == LockFileName) return "is the lock of the data directory";
    if (name == JournalFileName) return "is the journal of the saves";
    // A record with such a name could be deleted by RemoveLeftoverTemporaries at the next start.
    if (IsTemporaryFileName(name)) return "looks like a temporary file of a write (it holds \"" +
                                          std::string(TemporaryFileMarker) + "\")";
    if (name.ends_with(CorruptSuffix)) return "looks like a file moved aside as corrupt";
    return {};
}

namespace {

// NAME.tmp-XXXXXX exactly as the atomic write makes it (mkostemp fills the Xs
// with letters and digits).
bool IsLeftoverTemporary(std::string_view name) {
    // The last marker decides, so a name holding two is judged by what follows the second. A
    // marker at the very front has no target name before it and is refused.
    const std::size_t at = name.rfind(TemporaryFileMarker);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view tail = name.substr(at + TemporaryFileMarker.size());
    if (tail.size() != 6) return false;
    for (const char c : tail) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& dir) {
    std::size_t removed = 0;
    std::error_code ec;
    // The error_code overloads end the loop on a failure instead of throwing, so the sweep removes
    // what it can reach.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        // symlink_status does not follow links, so a link or directory with a matching name is
        // left alone.
        if (it->symlink_status(statError).type() != std::filesystem::file_type::regular) continue;
        if (!IsLeftoverTemporary(it->path().filename().string())) continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

// A byte written, flushed and removed again: a read-only or full directory fails here.
std::string ProbeWrite(const std::string& dataPath) {
    // The marker and six characters make a probe left by a crash match IsLeftoverTemporary, so the
    // next start sweeps it. mkostemp writes the real name into this string, which unlink then
    // uses.
    std::string probe = dataPath + "write-probe" + std::string(TemporaryFileMarker) + "XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return std::generic_category().message(errno);
    const char byte = 0;
    int error = 0;
    // A write that stores nothing may leave errno at 0, which would read as success below, so it
    // is reported as a full disk.
    if (::write(fd, &byte, 1) != 1) error = errno == 0 ? ENOSPC : errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    ::unlink(probe.c_str());
    return error == 0 ? std::string() : std::generic_category().message(error);
}

}  // namespace

// Closing the descriptor releases the flock. The lock file stays, because if it were removed one
// process could hold the old file while another locked a new one of the same name.
DataDirectoryLock::~DataDirectoryLock() { ::close(fd_); }

namespace {

std::string LockPath(const std::string& dataPath) {
    std::string path = dataPath;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + std::string(LockFileName);
}

// Returns -1 when the lock is held but no process id can be read, so that heldBy is still nonzero.
// Reading one byte less than the buffer keeps the zero that strtol stops at.
long ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return -1;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 ? pid : -1;
}

}  // namespace

// A caller reads the outcome from the fields: lock is set on success, heldBy is nonzero when
// another holder has it, and problem tells of other failures. With create false, a missing lock
// file is no problem and sets none of them.
LockAttempt LockDataDirectory(const std::string& dataPath, bool create) {
    LockAttempt attempt;
    const std::string path = LockPath(dataPath);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0644);
    if (fd < 0) {
        if (!create && errno == ENOENT) return attempt;
        attempt.problem = "cannot open " + path + ": " + std::generic_category().message(errno);
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // ReadHolder and close can change errno, so it is saved first.
        const int error = errno;
        attempt.heldBy = error == EWOULDBLOCK ? ReadHolder(fd) : 0;
        if (error != EWOULDBLOCK) attempt.problem = "cannot lock " + path + ": " + std::generic_category().message(error);
        ::close(fd);
        return attempt;
    }
    attempt.lock = std::make_shared<DataDirectoryLock>(fd);
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The id is for the message a second game prints; the lock holds without it.
    [[maybe_unused]] const bool written =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    return attempt;
}

// Asks with a shared lock, which conflicts with the game's exclusive one but not with another
// process asking. Returns 0 when no holder is found or the file cannot be opened, and -1 for a
// holder without a readable id.
long DataDirectoryHolder(const std::string& dataPath) {
    const int fd = ::open(LockPath(dataPath).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    long holder = 0;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) holder = errno == EWOULDBLOCK ? ReadHolder(fd) : 0;
    ::close(fd);
    return holder;
}

DataDirectoryState OpenDataDirectory(const std::string& dataPath) {
    DataDirectoryState state;
    const std::filesystem::path dir(dataPath);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        state.unwritable = ec.message();
        return state;
    }
    state.lock = LockDataDirectory(dataPath);
    // unwritable is not set on this path, so a caller has to look at lock.heldBy as well.
    if (state.lock.heldBy != 0) return state;
    if (!state.lock.lock) {
        // Without the lock another game may be writing here: its files are not ours to touch.
        state.unwritable = state.lock.problem;
        return state;
    }
    // Until the renames are made, a commit's new bytes exist only in its temporary files, and a
    // sweep run first would delete them.
    state.commit = RecoverCommit(dataPath);
    state.staleTemporariesRemoved = RemoveLeftoverTemporaries(dir);
    if (state.staleTemporariesRemoved > 0)
        LogPersistence("removed " + std::to_string(state.staleTemporariesRemoved) +
                       " temporary files of interrupted saves from " + dataPath);
    state.unwritable = ProbeWrite(dataPath);
    return state;
}

}  // namespace engine
