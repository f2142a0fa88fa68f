// Where the game keeps its save files and preference store.
//
// The data path is a directory path string WITH its trailing separator: save
// file names are appended to it as they are, so every file lands inside the
// game's own directory. Resolution, first match wins:
//   --data-dir DIR  (the program passes its option value in)
//   $BARNLOOP_DATA_DIR
//   $XDG_DATA_HOME/barnloop/   (only an absolute XDG_DATA_HOME counts)
//   $HOME/.local/share/barnloop/
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Shortened.h"
#include "platform/persistence/CommitJournal.h"

namespace engine {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Raises std::runtime_error when no home directory can be found.
std::string ResolveDataPath(const std::optional<std::string>& dataDirOption, const EnvironmentLookup& env);
std::string ResolveDataPath(const std::optional<std::string>& dataDirOption);

// The process's data path: set by the program at start; until then, resolved
// from the environment on first use. Call from the main thread.
const std::string& DataPath();
void SetDataPath(std::string path);  // a trailing separator is added when missing

// The configuration a player may keep beside the saves (the analytics services' keys).
inline constexpr std::string_view ConfigurationFileName = "analytics.cfg";
// Held (flock) by the one game using the directory; it holds that game's process id.
inline constexpr std::string_view LockFileName = "barnloop.lock";

// Longest record file name: its temporary sibling (NAME.tmp-XXXXXX) must still
// fit the 255 bytes a file name may have.
inline constexpr std::size_t MaxRecordFileNameBytes = 244;

// Why `name` cannot name a record file in the data directory, or empty when it
// can. It must be one plain path segment (not empty, not "." or "..", no '/',
// no NUL or other control byte), at most MaxRecordFileNameBytes long, and none
// of the directory's other files: the preference store, the configuration, a
// temporary file of a write, a file moved aside as corrupt, the lock, the
// commit journal.
std::string RecordFileNameProblem(std::string_view name);

// One process's hold on a data directory, released when it goes (or the process does).
class DataDirectoryLock {
public:
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock();

private:
    int fd_;
};

struct LockAttempt {
    std::shared_ptr<DataDirectoryLock> lock;  // null when not taken
    long heldBy = 0;      // when another process holds it: its id (-1 if it cannot be read)
    std::string problem;  // when the lock file cannot be made at all (a read-only directory)
};

// Takes the lock of `dataPath` without waiting, writing this process's id into
// the lock file. With `create` false a directory without a lock file counts as
// free (the lock is then not taken).
LockAttempt LockDataDirectory(const std::string& dataPath, bool create = true);
// The process holding the lock of `dataPath`: its id, -1 if it cannot be
// read, 0 when nobody holds it. Touches nothing.
long DataDirectoryHolder(const std::string& dataPath);

struct DataDirectoryState {
    LockAttempt lock;   // keep it for the run; lock.heldBy set: another game has the directory, nothing was touched
    RecoveredCommit commit;  // the commit a crash interrupted, finished or dropped
    std::size_t staleTemporariesRemoved = 0;
    std::string unwritable;  // why saves cannot land there; empty when they can
};

// Opens the data directory for a run: creates it when missing and takes its
// lock; then, holding it, finishes the commit a crash interrupted
// (RecoverCommit), removes the temporary files that writes cut short left
// behind (logged in one line), and writes and removes a small probe file to
// tell whether saves can land there at all. A directory another game holds is
// left alone. Where no lock can be made (a read-only directory) nothing is
// removed either; the directory is then reported unwritable.
DataDirectoryState OpenDataDirectory(const std::string& dataPath);

}  // namespace engine
