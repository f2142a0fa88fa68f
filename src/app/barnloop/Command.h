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

Command AddValidateCommand(CLI::App& app);
