// barnloop: the game executable, a dispatcher over subcommands (Command.h).
#include <cstdio>
#include <vector>

#include <CLI/CLI.hpp>

#include "Command.h"

int main(int argc, char** argv) {
    CLI::App app{"barnloop: an idle farm-and-shop game"};
    app.set_version_flag("--version", std::string("barnloop ") + BARNLOOP_VERSION);
    const std::vector<Command> commands = {AddValidateCommand(app)};
    CLI11_PARSE(app, argc, argv);
    for (const Command& command : commands) {
        if (command.app->parsed()) return command.run();
    }
    std::printf("barnloop %s\nNo level is installed yet.\n", BARNLOOP_VERSION);
    return 0;
}
