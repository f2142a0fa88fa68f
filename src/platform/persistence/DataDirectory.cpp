#include "platform/persistence/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::optional<std::string> NonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) return std::nullopt;
    return value;
}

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

std::string ResolveDataPath(const std::optional<std::string>& dataDirOption, const EnvironmentLookup& env) {
    if (auto dir = NonEmpty(dataDirOption)) return WithSeparator(*dir);
    if (auto dir = NonEmpty(env("BARNLOOP_DATA_DIR"))) return WithSeparator(*dir);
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

const std::string& DataPath() {
    if (!Current()) Current() = ResolveDataPath(std::nullopt);
    return *Current();
}

void SetDataPath(std::string path) { Current() = WithSeparator(std::move(path)); }

}  // namespace engine
