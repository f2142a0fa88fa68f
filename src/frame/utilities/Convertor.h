#pragma once

#include <string>

#include "platform/persistence/DateTime.h"

class Convertor {
public:
    // "hh:mm:ss", each part at least two digits; hours are not wrapped at 24.
    static std::string ConvertSecondsToHMSString(int seconds);
    // Whole seconds from `time` to the local now (negative for a future time),
    // truncated toward zero.
    static int CalculateTimeSpanToCurrentMomentInSeconds(engine::DateTime time);
};
