// Loaded into the game with LD_PRELOAD by the crash campaign
// (tests/app/CrashCampaignTest.cpp): it watches the game's rename() calls,
// which is where a save reaches its file, and kills the game at a chosen one.
//
//   BARNLOOP_SHIM_RECORDS  the record names to watch, comma-separated
//   BARNLOOP_SHIM_KILL_AT  K: SIGKILL just before the K-th rename onto a watched record
//   BARNLOOP_SHIM_LOG      a file that gets one line per watched rename
//                          ("rename K NAME") and one per commit that went
//                          through ("commit FRAME", once the journal naming
//                          frame FRAME is in place: from then on the frame's
//                          save has happened, whatever comes next)
//
// The log is appended with write(2) as each line happens, so a kill loses none of it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char kJournal[] = "commit-journal";

static const char* BaseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static int Watched(const char* name) {
    const char* names = getenv("BARNLOOP_SHIM_RECORDS");
    if (!names) return 0;
    const size_t length = strlen(name);
    for (const char* at = names; *at;) {
        const char* comma = strchr(at, ',');
        const size_t size = comma ? (size_t)(comma - at) : strlen(at);
        if (size == length && strncmp(at, name, length) == 0) return 1;
        if (!comma) break;
        at = comma + 1;
    }
    return 0;
}

static void Log(const char* line) {
    const char* path = getenv("BARNLOOP_SHIM_LOG");
    if (!path) return;
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t written = write(fd, line, strlen(line));
    (void)written;
    close(fd);
}

// The frame a journal names ("frame N" on its second line); -1 when it cannot be read.
static long JournalFrame(const char* path) {
    char text[256] = {0};
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return -1;
    const char* at = strstr(text, "\nframe ");
    return at ? strtol(at + 7, NULL, 10) : -1;
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    static long counted;
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const char* target = BaseName(to);
    char line[512];
    if (Watched(target)) {
        const long k = __atomic_add_fetch(&counted, 1, __ATOMIC_SEQ_CST);
        snprintf(line, sizeof line, "rename %ld %s\n", k, target);
        Log(line);
        const char* killAt = getenv("BARNLOOP_SHIM_KILL_AT");
        if (killAt && atol(killAt) == k) kill(getpid(), SIGKILL);
    }
    if (strcmp(target, kJournal) != 0) return real(from, to);
    const long frame = JournalFrame(from);
    const int result = real(from, to);
    if (result == 0) {
        snprintf(line, sizeof line, "commit %ld\n", frame);
        Log(line);
    }
    return result;
}
