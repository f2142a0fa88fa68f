// Every key the game keeps in the preference store (all values are integers).
//
// | key                         | default | meaning                                              |
// |-----------------------------|---------|------------------------------------------------------|
// | PlayerLevel                 | 1       | level a normal start opens (the last level played)   |
// | IsTransition                | 0       | the next boot is a level change, not a fresh start   |
// | LevelTransition             | 1       | level a level change opens                           |
// | "TransitionLevel" + N       | 0       | the way from level N - 1 to level N was taken        |
// | "Level" + N                 | absent  | level N completed (its completion is reported once)  |
// | IsFirstCar                  | 1       | the first delivery car's start delay is still unused |
// | CompleteShelfStoragePart    | 0       | the shelf part of the tutorial is done               |
// | CompleteTablePart           | 0       | the first table order of the game was generated      |
// | a quest part's object name  | 0       | that quest part's reward was taken                   |
// | LevelsStarted, VexilLevelsStarted | 0 | counters of started levels                           |
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace PreferenceKeys {

inline constexpr std::string_view PlayerLevel = "PlayerLevel";
inline constexpr std::string_view IsTransition = "IsTransition";
// The constant keeps the older spelling of the key it names.
inline constexpr std::string_view TransitionLevel = "LevelTransition";
inline constexpr std::string_view IsFirstCar = "IsFirstCar";
inline constexpr std::string_view CompleteShelfStoragePart = "CompleteShelfStoragePart";
inline constexpr std::string_view CompleteTablePart = "CompleteTablePart";
inline constexpr std::string_view LevelsStarted = "LevelsStarted";
inline constexpr std::string_view VexilLevelsStarted = "VexilLevelsStarted";

inline constexpr std::int32_t PlayerLevelDefault = 1;
inline constexpr std::int32_t TransitionLevelDefault = 1;
inline constexpr std::int32_t IsFirstCarDefault = 1;

// "TransitionLevel" + N: the way from level N - 1 to level N was taken.
inline std::string TransitionTaken(std::int32_t level) { return "TransitionLevel" + std::to_string(level); }
// "Level" + N: level N was completed.
inline std::string LevelComplete(std::int32_t level) { return "Level" + std::to_string(level); }

}  // namespace PreferenceKeys
