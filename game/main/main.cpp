// harrowdel: the game in a window.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "game/main/game_app.h"
#include "platform/host/host.h"

int main(int argc, char** argv) {
    CLI::App app{"Harrowdel, a dice puzzle role-playing game"};
    Harrowdel::GameOptions options;
    Harrowdel::AddGameOptions(app, options);
    CLI11_PARSE(app, argc, argv);

    try {
        plat::Host host({.title = "Harrowdel", .windowSize = options.window});
        Harrowdel::GameApp game(options, host);
        game.Start();
        return host.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "harrowdel: %s\n", e.what());
        return 1;
    }
}
