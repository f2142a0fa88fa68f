// barnloop: the game executable.
#include <cstdio>

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"barnloop: an idle farm-and-shop game"};
    app.set_version_flag("--version", std::string("barnloop ") + BARNLOOP_VERSION);
    CLI11_PARSE(app, argc, argv);
    std::printf("barnloop %s\nNo level is installed yet.\n", BARNLOOP_VERSION);
    return 0;
}
