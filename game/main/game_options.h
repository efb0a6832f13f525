// The options the game and the driver share.
#pragma once

#include <glm/vec2.hpp>

#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace Harrowdel {

struct GameOptions {
    // The baked content; empty means the data folder next to the executable.
    std::filesystem::path dataDir;
    // A language code such as "en" or "zh"; empty keeps the player's choice.
    std::string language;
    // The backend's base URL; empty runs the stand-in server beside the game.
    std::string server;
    glm::ivec2 window{540, 960};
};

// Adds --data-dir, --language, --server and --window to a command line.
void AddGameOptions(CLI::App& app, GameOptions& options);

// The data folder the options name, or the one next to the executable.
std::filesystem::path ResolveDataDir(const GameOptions& options);

}  // namespace Harrowdel
