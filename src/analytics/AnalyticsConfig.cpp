/*
 * Finds service B's key by trying its sources in turn and returning the first value that is well
 * formed. ConfigValue reads a file and picks out the named line, and ServiceBKey judges the
 * result. The shipped file takes part once SetShippedFile has given its path.
 */
#include "analytics/AnalyticsConfig.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/DataDirectory.h"

namespace {

// A function-local static is built on first use, so the path can be set even while other globals
// are being initialised.
std::string& ShippedConfigFile() {
    static std::string path;
    return path;
}

// Trims '\r' too, so files with Windows line ends work: " ab\r" has first 1 and last 2, giving
// "ab".
std::string TrimmedConfigText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The value of `name` in a `name = value` file; nullopt when the file or the
// name is absent. The player's own file that is no small regular file is moved
// aside as an unreadable save is (logged once), so it never stops a start.
std::optional<std::string> ConfigValue(const std::string& path, std::string_view name, bool playersOwn) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the read. With ec, a failed query reads as absent and does not throw.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string problem;
    const std::optional<std::string> text = engine::ReadBoundedFile(path, AnalyticsConfig::MaxFileBytes, problem);
    if (!text) {
        if (playersOwn) engine::MoveAsideAsCorrupt(path, problem);
        return std::nullopt;
    }
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos || line.starts_with('#')) continue;
        // The first line with the name wins, even if its value is later refused. The split is at
        // the first '=', so "k = a=b" gives "a=b".
        if (TrimmedConfigText(std::string_view(line).substr(0, equals)) != name) continue;
        return TrimmedConfigText(std::string_view(line).substr(equals + 1));
    }
    return std::nullopt;
}

}  // namespace

bool AnalyticsConfig::IsWellFormedKey(std::string_view key) {
    return key.size() == 32 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void AnalyticsConfig::SetShippedFile(std::string path) { ShippedConfigFile() = std::move(path); }
const std::string& AnalyticsConfig::ShippedFile() { return ShippedConfigFile(); }

std::optional<std::string> AnalyticsConfig::ServiceBKey(std::string& problem) {
    problem.clear();
    // An absent value passes silently; a malformed one is noted, and the first note is kept. A bad
    // variable followed by a good file therefore returns a key with problem still filled in.
    auto consider = [&](std::optional<std::string> value, const std::string& source) -> std::optional<std::string> {
        if (!value) return std::nullopt;
        if (IsWellFormedKey(*value)) return value;
        if (problem.empty()) problem = "the service B key in " + source + " is not 32 lower-case hexadecimal digits";
        return std::nullopt;
    };
    // A variable that is set but empty counts as a malformed value, not as an absent one.
    const char* variable = std::getenv(KeyVariable);
    if (auto key = consider(variable ? std::optional<std::string>(variable) : std::nullopt, KeyVariable)) return key;
    const std::string local = engine::DataPath() + std::string(FileName);
    if (auto key = consider(ConfigValue(local, KeyName, true), local)) return key;
    if (!ShippedFile().empty()) {
        if (auto key = consider(ConfigValue(ShippedFile(), KeyName, false), ShippedFile())) return key;
    }
    return std::nullopt;
}
