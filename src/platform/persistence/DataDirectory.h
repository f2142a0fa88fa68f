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

#include <functional>
#include <optional>
#include <string>

namespace engine {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Raises std::runtime_error when no home directory can be found.
std::string ResolveDataPath(const std::optional<std::string>& dataDirOption, const EnvironmentLookup& env);
std::string ResolveDataPath(const std::optional<std::string>& dataDirOption);

// The process's data path: set by the program at start; until then, resolved
// from the environment on first use. Call from the main thread.
const std::string& DataPath();
void SetDataPath(std::string path);  // a trailing separator is added when missing

}  // namespace engine
