/*
 * Replaces a group of files through a journal, and at start finishes or discards what an
 * interrupted replacement left. CommitFiles chooses between the journal and plain atomic writes.
 * JournalText writes the format that ReadJournal parses, so a change to one needs the same change
 * in the other. RecoverCommit makes the renames of CommitWithJournal again from the journal alone,
 * and both remove a readable journal only after the renames and the directory flush have
 * succeeded.
 */
#include "platform/persistence/CommitJournal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/PersistenceLog.h"

namespace engine {

namespace {

// ReadJournal compares the whole first line with this text, so after a change here a journal
// already on disk reads as damaged and its commit is dropped.
constexpr std::string_view kHeader = "barnloop commit journal 1";
// A journal names a frame's records; one this long is not ours.
constexpr std::size_t kMostJournalBytes = 1024 * 1024;

// A bare "wallet" gives "." and "data/wallet" gives "data", so the result can be opened as a
// directory in either case.
std::string DirectoryOf(std::string_view path) {
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : ".";
}

std::string NameOf(std::string_view path) { return std::filesystem::path(path).filename().string(); }

std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Control bytes are refused because tab and newline separate the journal's fields. The cast
// matters where char is signed: the bytes of a UTF-8 letter would be negative there and count as
// below 0x20.
bool PlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// lstat looks at the name itself, so a symbolic link counts as present even when its target is
// gone.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// temps[i] must be the temporary file of files[i]. One file "wallet" in frame 7 gives the header,
// "frame 7", a line pairing its temporary name with "wallet", and "end 1".
std::string JournalText(std::span<const std::string> temps, std::span<const FileToCommit> files, std::uint64_t frame) {
    std::string text(kHeader);
    text += "\nframe " + std::to_string(frame) + "\n";
    for (std::size_t i = 0; i < files.size(); ++i) text += NameOf(temps[i]) + "\t" + NameOf(files[i].path) + "\n";
    text += "end " + std::to_string(files.size()) + "\n";
    return text;
}

void CommitWithJournal(const std::string& dir, std::span<const FileToCommit> files, std::uint64_t frame) {
    std::vector<std::string> temps;
    temps.reserve(files.size());
    const std::string journal = JoinPath(dir, std::string(JournalFileName));
    try {
        // Pushing in the order of files keeps both lists in step for the journal and the renames.
        // If a write throws, temps holds just the files finished before it, which the handler
        // unlinks.
        for (const FileToCommit& file : files) temps.push_back(WriteTemporarySibling(std::string(file.path), file.bytes));
        const std::string text = JournalText(temps, files, frame);
        WriteFileAtomically(journal, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (...) {
        for (const std::string& temp : temps) ::unlink(temp.c_str());
        throw;
    }
    // From here on the commit has happened: a failure leaves the journal for whoever comes next.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string target(files[i].path);
        if (::rename(temps[i].c_str(), target.c_str()) != 0)
            throw std::system_error(errno, std::generic_category(), "renaming " + temps[i] + " to " + target);
    }
    // The renames must be on disk before the journal goes. If its removal were stored first, a
    // crash could leave old and new files mixed with nothing to finish them from.
    SyncDirectory(dir);
    ::unlink(journal.c_str());
}

}  // namespace

void CommitFiles(std::span<const FileToCommit> files, std::uint64_t frame) {
    if (files.empty()) return;
    const std::string dir = DirectoryOf(files.front().path);
    bool oneDirectory = true;
    // Directories are compared as text, so "data/a" and "./data/b" count as two directories and
    // lose the journal.
    for (const FileToCommit& file : files) oneDirectory = oneDirectory && DirectoryOf(file.path) == dir;
    // One file of frame 12 takes the journal and so do three files of frame 0, but one file of
    // frame 0 does not.
    if (oneDirectory && (frame != 0 || files.size() > 1)) {
        CommitWithJournal(dir, files, frame);
        return;
    }
    // A failure here leaves the files before it replaced and those after it untouched.
    for (const FileToCommit& file : files) WriteFileAtomically(std::string(file.path), file.bytes);
}

std::optional<Journal> ReadJournal(const std::string& dir) {
    const std::string path = JoinPath(dir, std::string(JournalFileName));
    const auto bytes = ReadWholeFile(path, kMostJournalBytes);
    if (!bytes) return std::nullopt;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    auto fail = [&](const std::string& what) -> std::runtime_error {
        return std::runtime_error(path + ": " + what);
    };
    if (!std::getline(in, line) || line != kHeader) throw fail("not a commit journal");
    Journal journal;
    if (!std::getline(in, line) || !line.starts_with("frame ")) throw fail("no frame line");
    try {
        // stoull throws one exception for text without digits and another for a number too large;
        // both become an error that names the journal.
        journal.frame = std::stoull(line.substr(6));
    } catch (const std::exception&) {
        throw fail("a frame that is no number");
    }
    for (;;) {
        // getline also succeeds on a last line without its newline, but then sets eof. Such a
        // journal was cut short, so even a matching "end 3" is refused.
        if (!std::getline(in, line) || in.eof()) throw fail("incomplete: no end line");
        if (line.starts_with("end ")) break;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) throw fail("a line without a tab");
        Journal::Entry entry{line.substr(0, tab), line.substr(tab + 1)};
        // A commit's temporary file is its target's sibling, NAME.tmp-XXXXXX.
        const std::string prefix = entry.target + std::string(TemporaryFileMarker);
        // RecoverCommit renames whatever is listed without checking again, so a name that leads
        // out of the directory, or a temporary file belonging to another target, has to be stopped
        // here.
        if (!PlainName(entry.target) || !PlainName(entry.temporary) || !entry.temporary.starts_with(prefix) ||
            entry.temporary.size() != prefix.size() + 6)
            throw fail("names a file no commit would");
        journal.entries.push_back(std::move(entry));
    }
    if (line != "end " + std::to_string(journal.entries.size())) throw fail("incomplete: its end line counts other files");
    return journal;
}

RecoveredCommit RecoverCommit(const std::string& dir) {
    RecoveredCommit result;
    const std::string journalPath = JoinPath(dir, std::string(JournalFileName));
    std::optional<Journal> journal;
    try {
        journal = ReadJournal(dir);
        if (!journal) return result;
    } catch (const std::exception& e) {
        // Only the journal is removed here. The temporary files it named are left for
        // RemoveLeftoverTemporaries, which OpenDataDirectory runs next.
        result.found = result.dropped = true;
        ::unlink(journalPath.c_str());
        LogPersistence(std::string("dropped a commit that never happened (") + e.what() + ")");
        return result;
    }
    result.found = true;
    result.frame = journal->frame;
    std::string trouble;
    for (const Journal::Entry& entry : journal->entries) {
        const std::string temp = JoinPath(dir, entry.temporary);
        if (!Exists(temp)) continue;  // renamed before the crash
        // Unlike CommitWithJournal, the loop goes on after a failed rename and keeps the first
        // error for the log. With three entries, one of them already renamed, a full success
        // counts 2.
        if (::rename(temp.c_str(), JoinPath(dir, entry.target).c_str()) == 0) {
            ++result.renamed;
        } else if (trouble.empty()) {
            trouble = "; renaming " + entry.temporary + " failed (" + std::generic_category().message(errno) + ")";
        }
    }
    try {
        // A failed flush also keeps the journal. The next start then finds no temporary files,
        // renames nothing, and flushes again before removing it.
        SyncDirectory(dir);
    } catch (const std::exception& e) {
        if (trouble.empty()) trouble = std::string("; ") + e.what();
    }
    // A journal whose renames did not all go through stays for the next start.
    if (trouble.empty()) ::unlink(journalPath.c_str());
    LogPersistence("finished the save of frame " + std::to_string(journal->frame) + " that a crash interrupted (" +
                   std::to_string(result.renamed) + " of " + std::to_string(journal->entries.size()) +
                   " records still to rename)" + trouble);
    return result;
}

}  // namespace engine
