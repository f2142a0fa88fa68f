#pragma once

#include <string>

class Convertor {
public:
    // "hh:mm:ss", each part at least two digits; hours are not wrapped at 24.
    static std::string ConvertSecondsToHMSString(int seconds);
};
