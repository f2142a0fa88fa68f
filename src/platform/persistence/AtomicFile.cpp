/*
 * Writes go through a temporary sibling that is complete, flushed and closed before a rename puts
 * it in place; the directory is flushed last so that the new name lasts too. Failures travel as
 * std::system_error through Raise, and Descriptor closes the file as the scope unwinds. Reads
 * check type and size on the opened file and stay within the caller's bound, and ReadBoundedFile
 * turns their exceptions into a message. The one piece of shared state is the replaceable open
 * call, held in an atomic.
 */
#include "platform/persistence/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/persistence/PersistenceLog.h"

namespace engine {

namespace {

[[noreturn]] void Raise(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    // Reports the error of close itself: on some file systems it is where a failed write shows.
    int Close() {
        // The descriptor is given up whatever close returns: a second close could hit a number
        // handed to another thread since, so fd_ becomes -1 and the destructor does nothing.
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked. If it takes 6 of 10, done becomes 6 and the next
        // call offers the last 4.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Raise(errno, "writing " + path);
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

// A directory that cannot be opened is passed over in silence; only an fsync error other than
// EINVAL or EROFS raises.
void SyncDirectory(const std::string& dir) {
    Descriptor d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.Get() < 0) return;
    // Some file systems refuse fsync on a directory; the rename is done either way.
    if (::fsync(d.Get()) != 0 && errno != EINVAL && errno != EROFS) Raise(errno, "flushing directory " + dir);
}

std::string WriteTemporarySibling(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path target(path);
    const std::filesystem::path parent = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) Raise(ec.value(), "creating directory " + parent.string());
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link to a directory passes, and the later
    // rename replaces the link, not what it points to.
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) Raise(EISDIR, "replacing " + path);

    // mkostemp writes the chosen letters over the X's in temp itself, so temp names the real file
    // from then on. It stays in the target's directory because rename cannot cross file systems.
    std::string temp = path + std::string(TemporaryFileMarker) + "XXXXXX";
    Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0) Raise(errno, "creating a temporary file for " + path);
    try {
        WriteAll(fd.Get(), bytes, temp);
        // Must come before the caller's rename; otherwise a power cut could leave the new name on
        // content that never reached the disk.
        if (::fsync(fd.Get()) != 0) Raise(errno, "flushing " + temp);
        // Closed by hand inside the try so that a late write error still removes the temporary
        // file; the destructor would drop that error.
        if (const int error = fd.Close()) Raise(error, "closing " + temp);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    return temp;
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temp = WriteTemporarySibling(path, bytes);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // unlink may overwrite errno, so the rename's error is kept first.
        const int error = errno;
        ::unlink(temp.c_str());
        Raise(error, "renaming " + temp + " to " + path);
    }
    const std::filesystem::path target(path);
    // A bare name such as save.dat has no parent path, so the current directory is flushed. If
    // this raises, the target already holds the new content.
    SyncDirectory(target.has_parent_path() ? target.parent_path().string() : ".");
}

namespace {

// ::open is variadic, so its address does not fit OpenForReading; this wrapper has the exact type.
int OpenWithTheSystem(const char* path, int flags) { return ::open(path, flags); }

std::atomic<OpenForReading>& OpenCall() {
    static std::atomic<OpenForReading> call{&OpenWithTheSystem};
    return call;
}

}  // namespace

// Null puts the system's open back.
OpenForReading SetOpenForReading(OpenForReading open) { return OpenCall().exchange(open ? open : &OpenWithTheSystem); }

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking so that a FIFO in place of a save file is refused rather than waited on.
    Descriptor fd(OpenCall().load()(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Raise(errno, "opening " + path);
    }
    struct stat info {};
    // Asked of the descriptor, not the path, so the checks hold for the very file being read even
    // if the name is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) Raise(errno, "reading " + path);
    if (!S_ISREG(info.st_mode))
        Raise(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, "reading " + path + " (not a regular file)");
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        throw std::runtime_error(path + ": larger than " + std::to_string(maxBytes) + " bytes");
    // The reported size is only a first guess. With 10000 bytes and a bound of 12000, the full
    // buffer grows to min(12000, 14096) = 12000, the next read returns 0 and the last resize goes
    // back to 10000.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    for (;;) {
        // The file may grow under us (an old-style writer); read what fits the bound and no more.
        if (done == bytes.size()) {
            if (bytes.size() >= maxBytes) break;
            bytes.resize(std::min(maxBytes, bytes.size() + 4096));
        }
        const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Raise(errno, "reading " + path);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

// Checks the path before opening it, then ReadWholeFile checks again on the open file, since the
// name may change hands in between. `error` is written only on failure.
std::optional<std::string> ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = "cannot read the file (" + std::generic_category().message(errno) + ")";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a directory, not a file" : "is not a regular file (a device or a pipe?)";
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes, the most such a file may have";
        return std::nullopt;
    }
    try {
        const auto bytes = ReadWholeFile(path, maxBytes);
        if (!bytes) {
            error = "cannot read the file (it is gone)";
            return std::nullopt;
        }
        return std::string(bytes->begin(), bytes->end());
    } catch (const std::exception& e) {
        error = std::string("cannot read the file (") + e.what() + ")";
        return std::nullopt;
    }
}

void MoveAsideAsCorrupt(const std::string& path, std::string_view reason) {
    const std::string aside = path + std::string(CorruptSuffix);
    std::string line = path + " cannot be used (" + std::string(reason) + "); ";
    // A failed rename leaves the file at its path, so the next read meets it again.
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        line += "moved aside to " + aside;
    } else {
        line += "could not move it aside (" + std::generic_category().message(errno) + ")";
    }
    LogPersistence(line + "; starting from defaults");
}

}  // namespace engine
