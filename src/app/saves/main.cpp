// barnloop-saves: looks into and writes the game's save files.
//
//   barnloop-saves dump FILE     the record as one JSON object on stdout
//   barnloop-saves write FILE    that JSON on stdin -> FILE, replaced atomically
//   barnloop-saves check [DIR]   every save file of a data directory; each bad one on stderr
//
// `write` refuses a data directory a game holds (its lock file), and holds the
// lock itself while it writes. `check` says when a game holds the directory,
// and reads a save a crash interrupted as the next start will finish it: the
// records its journal names are checked in their new versions, and a damaged
// journal counts as a bad file.
//
// Exit status: 0 success, 1 a bad or unreadable file (stderr names it and what
// is wrong), 2 a usage error (the preference store named as a record, too).
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/OptionChecks.h"
#include "app/saves/SaveJson.h"
#include "frame/save/RecordCodec.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/CommitJournal.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/NrbfReader.h"
#include "platform/persistence/NrbfWriter.h"
#include "platform/persistence/PreferenceStore.h"

namespace {

constexpr int Bad = 1;
constexpr int Usage = 2;

// The record of a save file, checked all the way to one of the seven records.
engine::nrbf::ClassRecord ReadRecord(const std::string& path) {
    const auto bytes = engine::ReadWholeFile(path, SaveSystem::MaxSaveFileBytes);
    if (!bytes) throw std::runtime_error("no such file");
    engine::nrbf::ClassRecord record = engine::nrbf::Read(*bytes);
    SaveSystem::FromClassRecord(record);
    return record;
}

bool IsPreferenceStore(const std::string& path) {
    return std::filesystem::path(path).filename() == engine::PreferenceStore::FileName;
}

// The preference store is a JSON text beside the records, not a record: it is
// read as it is, and writing a record over it would lose every preference.
int NotARecord(const std::string& path) {
    std::cerr << path << ": this is the preference store (JSON text), not a save record; read it as it is\n";
    return Usage;
}

int Dump(const std::string& path) {
    if (IsPreferenceStore(path)) return NotARecord(path);
    try {
        std::cout << saves::ToJson(ReadRecord(path)) << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << path << ": " << e.what() << '\n';
        return Bad;
    }
}

int Write(const std::string& path) {
    if (IsPreferenceStore(path)) return NotARecord(path);
    engine::nrbf::ClassRecord record;
    try {
        const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        record = saves::FromJson(text);
        SaveSystem::FromClassRecord(record);
    } catch (const std::exception& e) {
        std::cerr << "stdin: " << e.what() << '\n';
        return Bad;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const engine::LockAttempt lock = engine::LockDataDirectory(parent.empty() ? "." : parent.string(), false);
    if (lock.heldBy != 0) {
        std::cerr << path << ": its data directory is in use by a game (process " << lock.heldBy
                  << "); close the game first\n";
        return Bad;
    }
    try {
        record.libraryName = SaveSystem::LibraryName;
        const std::vector<std::uint8_t> bytes = engine::nrbf::Write(record);
        engine::WriteFileAtomically(path, bytes);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << path << ": " << e.what() << '\n';
        return Bad;
    }
}

bool IsSaveFileName(const std::string& name) { return engine::RecordFileNameProblem(name).empty(); }

// The save a crash interrupted: its new records are what the next start keeps.
int CheckJournal(const std::string& dir) {
    std::optional<engine::Journal> journal;
    try {
        journal = engine::ReadJournal(dir);
    } catch (const std::exception& e) {
        std::cerr << e.what() << " (the next start drops it)\n";
        return 1;
    }
    if (!journal) return 0;
    std::size_t waiting = 0;
    int bad = 0;
    for (const engine::Journal::Entry& entry : journal->entries) {
        const std::filesystem::path temp = std::filesystem::path(dir) / entry.temporary;
        if (!std::filesystem::exists(temp)) continue;
        ++waiting;
        if (!IsSaveFileName(entry.target)) continue;  // the preference store rides along, as JSON
        try {
            ReadRecord(temp.string());
        } catch (const std::exception& e) {
            std::cerr << temp.string() << ": " << e.what() << '\n';
            ++bad;
        }
    }
    std::cout << "an interrupted save of frame " << journal->frame << ": " << waiting << " of "
              << journal->entries.size() << " records to rename at the next start\n";
    return bad;
}

int Check(const std::string& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && IsSaveFileName(it->path().filename().string())) files.push_back(it->path());
    if (ec) {
        std::cerr << dir << ": " << ec.message() << '\n';
        return Bad;
    }
    std::sort(files.begin(), files.end());
    if (const long holder = engine::DataDirectoryHolder(dir); holder != 0)
        std::cout << "in use by a game (process " << holder << "): its saves may change while they are read\n";
    int bad = CheckJournal(dir);
    for (const auto& file : files) {
        try {
            ReadRecord(file.string());
        } catch (const std::exception& e) {
            std::cerr << file.string() << ": " << e.what() << '\n';
            ++bad;
        }
    }
    std::cout << files.size() << " save files, " << bad << " bad\n";
    return bad ? Bad : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"barnloop-saves: looks into and writes barnloop's save files"};
    app.require_subcommand(1);
    std::string file;
    std::optional<std::string> dir;
    std::optional<std::string> dataDir;

    auto* dump = app.add_subcommand("dump", "print the record of FILE as one JSON object");
    dump->add_option("FILE", file, "save file")->required();
    auto* write = app.add_subcommand("write", "read that JSON on stdin and write the record to FILE");
    write->add_option("FILE", file, "save file")->required();
    auto* check = app.add_subcommand("check", "read every save file in DIR and report each bad one");
    check->add_option("DIR", dir, "data directory (default: the game's, see --data-dir)")->check(app::NamesADirectory);
    check->add_option("--data-dir", dataDir, "the game's data directory, as barnloop takes it")
        ->check(app::NamesADirectory);
    app.footer("Exit status: 0 success, 1 a bad or unreadable file, 2 a usage error.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : Usage;
    }
    if (*dump) return Dump(file);
    if (*write) return Write(file);
    try {
        return Check(dir ? *dir : engine::ResolveDataPath(dataDir));
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return Bad;
    }
}
