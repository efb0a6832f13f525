// harrowdel: the game in a window.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <random>

#include "framework/util/random.h"
#include "game/main/game_app.h"
#include "platform/host/host.h"

// A failure while the options are set up is reported as one of the game's own.
int main(int argc, char** argv) try {
    CLI::App app{"Harrowdel, a dice puzzle role-playing game"};
    Harrowdel::GameOptions options;
    Harrowdel::AddGameOptions(app, options);
    CLI11_PARSE(app, argc, argv);

    // The run's seed, from which the levels seed their play; the driver takes one instead, so its runs repeat.
    const std::uint64_t seed = (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
    kestrel::util::GlobalRandom().Seed(seed);
    kestrel::util::SetRunSeed(seed);
    plat::Host host({.title = "Harrowdel", .windowSize = options.window, .safeInsets = options.safeInsets});
    Harrowdel::GameApp game(options, host);
    game.Start();
    return host.Run();
} catch (const std::exception& e) {
    std::fprintf(stderr, "harrowdel: %s\n", e.what());
    return 1;
}
