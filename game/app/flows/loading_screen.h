// The loading screen between the meta and level scenes: a blurred background, an animated loading text and one tip;
// it saves the player before a level, loads the next scene with its activation held, stays up for a minimum time,
// fades the music out and activates the next scene, which then unloads this one. Before a level it has the level's art
// prepared meanwhile, so that the level's scene finds its atlases made.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/backend/network/game_server.h"
#include "framework/core/context_view.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/music.h"
#include "framework/engine/view_mediator.h"
#include "game/app/flows/loading_dots.h"
#include "game/app/flows/tip_provider.h"
#include "game/app/scene_context.h"
#include "game/data/meta_recorder.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

class LoadingScreenContextView : public AbstractContextView {
  protected:
    plat::Ref<kestrel::context::SceneContext> CreateContext() override;
};

class LoadingScreenContext : public kestrel::context::SceneContext {
  public:
    using SceneContext::SceneContext;

  protected:
    void DoMapBindings() override;
    void DoLaunch() override;

  private:
    SceneLauncher sceneLauncher_{*this, false};
};

class LoadingScreenView : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Image> background;
    plat::Ref<LoadingDots> loadingText;
    plat::Ref<plat::GameObject> tipBox;
    plat::Ref<plat::Text> tipText;
    float minTime = 1.0f;
    float timeUntilNewTip = 6.0f;
    float musicFadeOutTime = 0.3f;
    plat::Ref<plat::GameObject> cheatButtonsRoot;
    // The sprite folders and large images ("dice", "hud/tray_background") that every level shows; the level's own
    // backgrounds are added to them.
    std::vector<std::string> levelArt;
    // Content that play reads only once under way (the numbers over hits, the targeting effects, the end dialogs),
    // read during the screen's wait so that no frame of play parses a file.
    std::vector<std::string> levelContent;

    const plat::Ref<plat::Image>& Background() const { return background; }
    const plat::Ref<LoadingDots>& LoadingText() const { return loadingText; }
    const plat::Ref<plat::GameObject>& TipBox() const { return tipBox; }
    const plat::Ref<plat::Text>& TipText() const { return tipText; }
    float MinTime() const { return minTime; }
    float TimeUntilNewTip() const { return timeUntilNewTip; }
    float MusicFadeOutTime() const { return musicFadeOutTime; }

  protected:
    void Awake() override;
};

class LoadingScreenMediator : public ViewMediator<LoadingScreenView> {
  public:
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<kestrel::audio::IBackgroundMusic> BackgroundMusic;
    plat::Inject<ITipProvider> TipProvider;
    plat::InjectOptional<IMetaRecorder> MetaRecorder;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<kestrel::engine::ITime> Time;
    plat::InjectOptional<IAppResumeController> AppResume;

    // The scene the load routine opens.
    const std::string& NextScene() const { return nextScene_; }
    bool ShowInterstitial() const { return showInterstitial_; }
    // The next scene is loaded and held, and the screen waits out its minimum time before it lets it in.
    bool Waiting() const { return waiting_; }

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    // What the screen's picture depends on, besides the layout marks: while it stands still, so does the picture.
    struct Look {
        unsigned long long hierarchy = 0;
        std::size_t scenes = 0;
        float dotsAlpha = 1.0f;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;

    bool ShowTip(const std::optional<std::string>& tip);
    bool ShowTip(int index);
    plat::Routine LoadRoutine();
    bool IsEnteringLevel() const;
    bool IsReturningFromEndFlow() const;
    // The sprite of a content picture ("board/stage_forest_ruin"), or empty.
    std::string SpriteOf(const kestrel::io::SpriteHandle* handle) const;
    void PrepareLevelArt();
    // Reads the next file of levelContent; false once all are read.
    bool ReadNextLevelContent();

    float startTime_ = 0.0f;
    bool loadRoutineStarted_ = false;
    bool showInterstitial_ = false;
    std::size_t levelContentRead_ = 0;
    bool preparing_ = false;
    bool waiting_ = false;  // the minimum time has begun
    // The game is starting again: the scene it loads replaces this one, and the next scene is not to be asked for.
    bool restarting_ = false;
    std::optional<Look> lastLook_;
    std::string nextScene_;
    // Prepared atlases uploaded while the screen shows, held until the level holds them.
    std::vector<std::shared_ptr<const plat::render::TextureAtlas>> prepared_;
};

// What a tip text becomes on screen: "\n" written out turns into a line break, in Japanese every "[" gets a space
// before it, and a face's token ("[a]") turns into the face's picture.
std::string FormatTip(std::string tip, const std::string& language);

}  // namespace Harrowdel
