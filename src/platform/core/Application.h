// Process-wide settings of the running game that the client honours.
//
// TargetFrameRate is how many frames a second the windowed client aims for
// (-1: as many as the display allows). Headless runs step a fixed delta and
// ignore it.
#pragma once

namespace engine {

class Application {
public:
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    static inline int targetFrameRate_ = -1;
};

}  // namespace engine
