// Whole-file writes that a crash cannot tear, and bounded whole-file reads.
//
// WriteFileAtomically writes a temporary file beside the target
// (NAME.tmp-XXXXXX), flushes it to disk, renames it over the target and
// flushes the directory: at any moment the target holds either the old or the
// new content. The parent directory is created when missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Raises std::system_error naming the path; the temporary file is removed.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The first half of an atomic write: `bytes` in a new temporary file beside
// `path` (PATH.tmp-XXXXXX), flushed to disk and closed; returns its path. The
// parent directory is created when missing. Raises std::system_error, leaving
// no temporary file, and refuses a target that is a directory (a rename over
// it would fail once the write is half done).
std::string WriteTemporarySibling(const std::string& path, std::span<const std::uint8_t> bytes);
// Flushes a directory's entries (the renames into it); quiet where the file
// system cannot. Raises std::system_error for a real failure.
void SyncDirectory(const std::string& dir);

// nullopt when the file does not exist. Raises std::system_error when it
// cannot be read and std::runtime_error when it is longer than maxBytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// The call ReadWholeFile opens its file with (::open by default). A test of a
// failure no file can be made to show puts in one that fails as the system
// would: no descriptor left (EMFILE) cannot be made for real in a process whose
// sanitizer runtime needs descriptors of its own to go on. Returns the call it replaces.
using OpenForReading = int (*)(const char* path, int flags);
OpenForReading SetOpenForReading(OpenForReading open);

// The whole of a file the game reads as it is given (a scene, a prefab, an
// input script, a configuration): nullopt with `error` set when it cannot be
// read ("cannot read the file (…)"), is no regular file (a device, a pipe, a
// directory: refused at once, never read) or is larger than maxBytes.
std::optional<std::string> ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& error);

// Moves an unreadable file (or one holding the wrong content) out of the way as PATH.corrupt (replacing an older
// one) and logs one line saying so; the caller then starts from defaults.
// Never raises: if even the move fails, that is logged too.
void MoveAsideAsCorrupt(const std::string& path, std::string_view reason);
inline constexpr std::string_view CorruptSuffix = ".corrupt";

// Leftovers of a write cut short by a crash carry this in their name.
inline constexpr std::string_view TemporaryFileMarker = ".tmp-";
inline bool IsTemporaryFileName(std::string_view name) { return name.find(TemporaryFileMarker) != std::string_view::npos; }

}  // namespace engine
