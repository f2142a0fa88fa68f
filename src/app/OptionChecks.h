// Checks of command-line values shared by barnloop and barnloop-saves, with
// messages in plain words (CLI11 prefixes the option's name).
#pragma once

#include <cmath>
#include <string>

#include <CLI/CLI.hpp>

namespace app {

// An empty --data-dir would quietly fall back to the default directory, so a
// script whose variable came out empty would play on (and save over) the real
// saves.
inline const CLI::Validator NamesADirectory(
    [](std::string& value) -> std::string {
        return value.empty() ? "must name a directory, not be empty" : std::string{};
    },
    "DIR", "NamesADirectory");

// Seconds of game time: a finite number above 0, small enough to count in frames.
inline const CLI::Validator GameSeconds(
    [](std::string& value) -> std::string {
        double seconds = 0.0;
        if (!CLI::detail::lexical_cast(value, seconds)) return "must be a number of seconds, not \"" + value + "\"";
        if (std::isnan(seconds) || seconds <= 0.0) return "must be above 0, not " + value;
        if (!(seconds <= 1e9)) return "must be at most 1e9 seconds, not " + value;
        return {};
    },
    "SECONDS", "GameSeconds");

}  // namespace app
