/*
 * Looks for the service B key in the environment variable, then in a file under the data
 * directory, then in the shipped file if its path was set. The first well-formed value wins; a
 * malformed one is passed over and the search goes on.
 */
#include "analytics/AnalyticsConfig.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/persistence/DataDirectory.h"

namespace {

std::string& ShippedConfigFile() {
    static std::string path;
    return path;
}

std::string TrimmedConfigText(std::string_view text) {
    // Including \r lets files with Windows line endings read the same: "abc \r" becomes "abc".
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The value of `name` in a `name = value` file; nullopt when the file or the name is absent.
std::optional<std::string> ConfigValue(const std::string& path, std::string_view name) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        // Splitting at the first equals sign leaves later ones in the value: "a = b=c" gives
        // "b=c".
        if (equals == std::string::npos || line.starts_with('#')) continue;
        if (TrimmedConfigText(std::string_view(line).substr(0, equals)) != name) continue;
        // The first matching line decides, even with nothing after the sign; that gives an empty
        // string, not nullopt.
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

// problem names only the first malformed source, and can be filled even when a later source
// supplies the key.
std::optional<std::string> AnalyticsConfig::ServiceBKey(std::string& problem) {
    problem.clear();
    auto consider = [&](std::optional<std::string> value, const std::string& source) -> std::optional<std::string> {
        if (!value) return std::nullopt;
        if (IsWellFormedKey(*value)) return value;
        if (problem.empty()) problem = "the service B key in " + source + " is not 32 lower-case hexadecimal digits";
        return std::nullopt;
    };
    // A variable that is set but empty counts as malformed, while an unset one is passed over
    // silently.
    const char* variable = std::getenv(KeyVariable);
    if (auto key = consider(variable ? std::optional<std::string>(variable) : std::nullopt, KeyVariable)) return key;
    const std::string local = engine::DataPath() + std::string(FileName);
    if (auto key = consider(ConfigValue(local, KeyName), local)) return key;
    if (!ShippedFile().empty()) {
        if (auto key = consider(ConfigValue(ShippedFile(), KeyName), ShippedFile())) return key;
    }
    return std::nullopt;
}
