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
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Shortened.h"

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

// Longest record file name: its temporary sibling (NAME.tmp-XXXXXX) must still
// fit the 255 bytes a file name may have.
inline constexpr std::size_t MaxRecordFileNameBytes = 244;

// Why `name` cannot name a record file in the data directory, or empty when it
// can. It must be one plain path segment (not empty, not "." or "..", no '/',
// no NUL or other control byte), at most MaxRecordFileNameBytes long, and none
// of the directory's other files: the preference store, the configuration, a
// temporary file of a write, a file moved aside as corrupt.
std::string RecordFileNameProblem(std::string_view name);

struct DataDirectoryState {
    std::size_t staleTemporariesRemoved = 0;
    std::string unwritable;  // why saves cannot land there; empty when they can
};

// Opens the data directory for a run: creates it when missing, removes the
// temporary files that writes cut short by a crash left behind (logged in one
// line), and writes and removes a small probe file to tell whether saves can
// land there at all.
DataDirectoryState OpenDataDirectory(const std::string& dataPath);

}  // namespace engine
