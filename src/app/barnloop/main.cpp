// barnloop: the game executable, a dispatcher over subcommands (Command.h).
// Without a subcommand it runs the game (RunCommand.cpp).
#include <cstdio>
#include <vector>

#include <CLI/CLI.hpp>

#include "Command.h"

int main(int argc, char** argv) {
    CLI::App app{"barnloop: an idle farm-and-shop game"};
    app.set_version_flag("--version", std::string("barnloop ") + BARNLOOP_VERSION);
    const Command game = AddRunCommand(app);
    const std::vector<Command> commands = {AddValidateCommand(app)};
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::fprintf(stderr, "barnloop: %s\nRun barnloop --help for the options.\n", e.what());
        return kBadArgumentsExit;
    }
    for (const Command& command : commands) {
        if (command.app->parsed()) return command.run();
    }
    return game.run();
}
