// The options the game and the driver share.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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
    // Where that stand-in server keeps its records; empty means server.db in the data folder.
    std::filesystem::path serverDatabase;
    glm::ivec2 window{540, 960};
    // The edges a phone keeps for itself (left, bottom, right, top, in window units), to see the game on one.
    glm::vec4 safeInsets{0.0f};
    // Binds the full guild and titan services, which talk to the guild server, as the edition's integration setting
    // fullGuildServices does; off keeps the edition's own choice.
    bool fullGuildServices = false;
};

// Adds --data-dir, --language, --server, --window, --safe-insets and --full-guilds to a command line.
void AddGameOptions(CLI::App& app, GameOptions& options);

// The data folder the options name, or the one next to the executable.
std::filesystem::path ResolveDataDir(const GameOptions& options);

}  // namespace Harrowdel
