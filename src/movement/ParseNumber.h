// The number a debug text box holds: the whole text must be one finite
// decimal number (surrounding spaces allowed); anything else is no number.
#pragma once

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

inline std::optional<float> ParseNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}
