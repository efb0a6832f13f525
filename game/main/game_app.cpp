#include "game/main/game_app.h"

#include <algorithm>
#include <stdexcept>

#include "framework/backend/platform/integration.h"
#include "framework/backend/platform/one_sdk_plugin.h"
#include "framework/engine/pointer_widgets.h"
#include "framework/engine/sound_clip.h"
#include "game/app/app_root_context.h"
#include "game/app/splash/boot.h"
#include "game/data/bundle_loader.h"
#include "game/data/game_settings.h"
#include "game/dialogs/languages_dialog.h"
#include "game/level/views/level_preloads.h"
#include "game/localization/lang.h"
#include "game/localization/language_faces.h"
#include "platform/content/template_scene.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/doc/asset_database.h"
#include "platform/host/font_faces.h"
#include "platform/host/host.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/world/sorting_layers.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

GameApp::GameApp(const GameOptions& options, plat::Host& host)
    : host_(host), dataDir_(ResolveDataDir(options)), language_(options.language), serverUrl_(options.server) {
    if (!std::filesystem::is_directory(dataDir_))
        throw std::runtime_error(fmt::format("no content at {}: build it, or pass --data-dir", dataDir_.string()));
    assets_ = std::make_unique<plat::AssetDatabase>(dataDir_);
    // The root reads the integration from this database, which keeps the object it loaded.
    if (options.fullGuildServices)
        assets_->LoadObject<kestrel::integration::Integration>("Integration-China-Android")->fullGuildServices = true;
    // The live features, their bundles and the build number are read from the baked data folder.
    GameSettings::SetPackagedFolder(dataDir_.string());
    plat::SpriteLibrary::SetSharedRoot(dataDir_ / "art");
    kestrel::audio::SoundClip::SetContentFolder(dataDir_);
    // Every button clicks with the shared sound unless it names its own.
    Button2::Assets = assets_.get();
    LevelPreloads::Assets = assets_.get();
    sprites_ = std::make_unique<plat::render::SpriteLibrary>(dataDir_);
    // The faces of the language the player chose come first from the first screen on.
    std::string startLanguage = language_;
    if (startLanguage.empty())
        startLanguage = plat::Preferences(plat::Preferences::DefaultFile()).GetString(kLanguagePreference);
    plat::PreferFontFaces(host_, LanguageFaces(startLanguage));
    host_.LoadFonts(dataDir_ / "fonts");
    // Every scene's renderers sort by the game's one list of layers.
    plat::SortingLayerSettings::SetActive(assets_->LoadRecord<plat::SortingLayerSettings>("settings/sorting_layers"));
    if (serverUrl_.empty()) {
        plat::LocalServer local =
            plat::StartLocalServer(plat::ExecutableDirectory() / "harrowdel-server",
                                   options.serverDatabase.empty() ? dataDir_ / "server.db" : options.serverDatabase);
        server_ = std::move(local.process);
        serverUrl_ = local.url;
        plat::Log(plat::LogLevel::Info, "stand-in server at {}", serverUrl_);
    }
    // The channel stand-in reports its paid orders to the same server the game talks to.
    OneSDK::UseChannelStandIn({.gameServerUrl = serverUrl_});
    // A language named on the command line is the player's choice from the first screen on.
    if (!language_.empty()) {
        const auto& written = Lang::BuiltInLanguages();
        if (std::find(written.begin(), written.end(), language_) == written.end())
            plat::Log(plat::LogLevel::Warning, "the \"{}\" table is not written yet; its texts show in Chinese",
                      language_);
        plat::Preferences preferences(plat::Preferences::DefaultFile());
        preferences.SetString(kLanguagePreference, language_);
        preferences.Save();
    }
    // A restart goes back to the splash, whose start-up loads the player again.
    AppRootContextView::Configure({.assets = assets_.get(),
                                   .preferencesFile = plat::Preferences::DefaultFile(),
                                   .serverUrl = serverUrl_,
                                   .restartScene = Splash::kSplashScene,
                                   .mixer = &host_.Mixer()});
    plat::RegisterTemplateScene(host_.Engine().Scenes(), *assets_, kBootScene, "scenes/boot");
    plat::RegisterTemplateScene(host_.Engine().Scenes(), *assets_, Splash::kSplashScene, "scenes/splash");
    plat::RegisterTemplateScene(host_.Engine().Scenes(), *assets_, kStartScene, "scenes/start");
    plat::RegisterTemplateScene(host_.Engine().Scenes(), *assets_, kUiTestScene, "scenes/ui_test_scene");
    plat::RegisterTemplateScene(host_.Engine().Scenes(), *assets_, "Meta", "scenes/meta");
    plat::RegisterTemplateScene(host_.Engine().Scenes(), *assets_, "Main", "scenes/main");
    plat::RegisterTemplateScene(host_.Engine().Scenes(), *assets_, "LoadingScreen", "scenes/loading_screen");
    plat::RegisterTemplateScene(host_.Engine().Scenes(), *assets_, "FirstTimeFlow", "scenes/first_time_flow");
    plat::RegisterTemplateScene(host_.Engine().Scenes(), *assets_, "EndFlow", "scenes/end_flow");
}

GameApp::~GameApp() {
    Button2::Assets = nullptr;
    LevelPreloads::Assets = nullptr;
    // The bundles a game loaded hold sprites on this host's textures: a later game in the same process loads its
    // own rather than drawing from textures its graphics context never made.
    kestrel::livefeature::BundleLoader::ForgetLoaded();
    server_.Stop();
}

void GameApp::Start() {
    host_.Engine().Scenes().LoadScene(kBootScene);
}

}  // namespace Harrowdel
