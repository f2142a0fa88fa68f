// Where service B's API key comes from: configuration, never code. In order:
// the environment variable BARNLOOP_SERVICE_B_KEY, the file analytics.cfg in the
// data directory, the analytics.cfg that ships with the game. Each file holds
// lines `name = value`; the key is the value of `service_b_key`.
//
//   std::string problem;
//   std::optional<std::string> key = AnalyticsConfig::ServiceBKey(problem);
//
// A key must be 32 lower-case hexadecimal digits. A source that holds something
// else is skipped and `problem` says which one, without the value: the key is
// never written to a log, the trace or a save. A file that is no small regular
// file is not read (MaxFileBytes).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/persistence/DataDirectory.h"

class AnalyticsConfig {
public:
    static constexpr const char* KeyVariable = "BARNLOOP_SERVICE_B_KEY";
    static constexpr std::string_view FileName = engine::ConfigurationFileName;
    static constexpr std::string_view KeyName = "service_b_key";
    // A configuration is a few lines; the player's own file beyond this (or no
    // regular file) is moved aside as NAME.corrupt, the shipped one skipped.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    static std::optional<std::string> ServiceBKey(std::string& problem);
    static bool IsWellFormedKey(std::string_view key);

    // The configuration that ships; empty: none.
    static void SetShippedFile(std::string path);
    static const std::string& ShippedFile();
};
