// The barnloop executable is a small dispatcher: each subcommand lives in its
// own file and adds itself to the command line with an Add...Command function
// listed in main.cpp. The function returns the subcommand and what to run
// when it was chosen (the result is the exit status).
#pragma once

#include <functional>

#include <CLI/CLI.hpp>

struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;
};

// Exit status of bad scene data, for `validate` and for a level the game refuses.
inline constexpr int kBadSceneDataExit = 2;
// Exit status of a game run whose saves did not all reach the data directory.
inline constexpr int kSavesFailedExit = 1;
// Exit status of a game run refused because another game holds its data directory.
inline constexpr int kDataDirectoryBusyExit = 1;
// Exit status of a game run that an error stopped.
inline constexpr int kGameErrorExit = 3;
// Exit status of a command line that does not parse.
inline constexpr int kBadArgumentsExit = 2;

Command AddValidateCommand(CLI::App& app);
// The options of a game run, on the main command; `run` plays the game.
Command AddRunCommand(CLI::App& app);
