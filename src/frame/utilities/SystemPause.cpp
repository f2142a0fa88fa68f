/*
 * Switches flag and time scale together; one Restart undoes any number of Pause calls.
 */
#include "frame/utilities/SystemPause.h"

#include "platform/core/Engine.h"

void SystemPause::Pause(engine::Engine& engine) {
    _isPaused = true;
    engine.SetTimeScale(0.f);
}

void SystemPause::Restart(engine::Engine& engine) {
    _isPaused = false;
    engine.SetTimeScale(1.f);
}
