// Many files of one directory replaced as one: after a crash at any moment the
// directory holds either every old file or every new one.
//
//   engine::CommitFiles(files, frame);            // the writer thread, once per frame that saved
//   engine::RecoverCommit(dataDir);               // at start, before any record is read
//
// A commit goes in four steps: every file's bytes in a temporary sibling
// (NAME.tmp-XXXXXX), flushed; then the journal (JournalFileName, itself written
// atomically) naming each temporary file and its target; then the renames and
// a flush of the directory; then the journal is removed. Once the journal is
// in place the commit has happened: a start that finds it finishes the renames
// that had not been made. A journal that cannot be read whole, or names a file
// in a way no commit would, is dropped, and the temporary files it named are
// leftovers of a commit that never happened.
//
// The journal is a short text: a header line, "frame N", one line per file
// (temporary name, a tab, target name; names of the directory, no '/') and an
// "end N" line with the number of files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view JournalFileName = "commit-journal";

struct FileToCommit {
    std::string_view path;
    std::span<const std::uint8_t> bytes;
};

// Files of several directories, or a single file outside any frame (frame 0),
// are each replaced atomically by themselves, in order; the game's commits name
// files of its one data directory. Raises std::system_error: when the journal
// was not written, no file changed and no temporary file is left; when it was,
// it stays for the next start (or the next commit) to finish.
void CommitFiles(std::span<const FileToCommit> files, std::uint64_t frame);

struct Journal {
    std::uint64_t frame = 0;
    struct Entry {
        std::string temporary;
        std::string target;
    };
    std::vector<Entry> entries;
};

// The journal of `dir` (a directory path, with or without its trailing
// separator): nullopt when there is none; raises std::runtime_error naming what
// is wrong when it is damaged or incomplete.
std::optional<Journal> ReadJournal(const std::string& dir);

struct RecoveredCommit {
    bool found = false;
    bool dropped = false;       // the journal was damaged or incomplete
    std::uint64_t frame = 0;
    std::size_t renamed = 0;    // renames this start made for it
};

// Finishes or drops the commit a crash interrupted in `dir`, logging one line
// when there was one. Never raises: what it cannot do is logged.
RecoveredCommit RecoverCommit(const std::string& dir);

}  // namespace engine
