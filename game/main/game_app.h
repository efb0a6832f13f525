// The game as one object: its content, its backend and its first scene, the same in a window and in the driver.
#pragma once

#include <memory>
#include <string>

#include "game/main/game_options.h"
#include "platform/host/child_process.h"

namespace plat {
class AssetDatabase;
class Host;
namespace render {
class SpriteLibrary;
}
}  // namespace plat

namespace Harrowdel {

// The first scene of the run: the boot screen, which loads the splash beneath itself.
inline constexpr const char* kBootScene = "Boot";
// The interim cover that leads to the toolkit's test scene.
inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kUiTestScene = "UiTestScene";

class GameApp {
  public:
    // Opens the content and, without a server URL, starts the stand-in server. Throws std::runtime_error with one
    // line when the data folder is missing or the server does not start.
    GameApp(const GameOptions& options, plat::Host& host);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Loads the first scene; it shows from the next frame.
    void Start();

    plat::AssetDatabase& Assets() { return *assets_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    const std::string& ServerUrl() const { return serverUrl_; }
    const std::string& Language() const { return language_; }

  private:
    plat::Host& host_;
    std::filesystem::path dataDir_;
    std::string language_;
    std::string serverUrl_;
    plat::ChildProcess server_;
    std::unique_ptr<plat::AssetDatabase> assets_;
    std::unique_ptr<plat::render::SpriteLibrary> sprites_;
};

}  // namespace Harrowdel
