// The first-time flow: a closed book that opens and shows the tutorial episode's story pages one by one; a page
// with a level carries the button that starts that tutorial level through the loading screen.
#pragma once

#include <memory>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/core/context_view.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/overriding.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/target_framerate.h"
#include "game/app/flows/book.h"
#include "game/app/flows/loading_dots.h"
#include "game/app/flows/map_swiper.h"
#include "game/app/game_closer.h"
#include "game/app/scene_context.h"
#include "game/data/episode_list.h"
#include "game/data/meta_recorder.h"
#include "game/localization/lang.h"
#include "platform/animation/animator.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/selectable.h"
#include "platform/world/camera.h"

namespace Harrowdel {

class FirstTimeFlowContextView : public AbstractContextView {
  public:
    plat::Ref<MapSwiper> mapSwiper;

  protected:
    plat::Ref<kestrel::context::SceneContext> CreateContext() override;
};

class FirstTimeFlowContext : public kestrel::context::SceneContext {
  public:
    using SceneContext::SceneContext;
    const plat::Ref<GameCloser>& Closer() const { return closer_; }

  protected:
    void DoMapBindings() override;
    void DoLaunch() override;
    // The first-time flow's own views and episode; the end flow puts its own in their place.
    virtual void AddSceneSpecificBindings();

  private:
    void FadeInBackground();

    // Without the quit flag: the flow makes a closer of its own.
    SceneLauncher sceneLauncher_{*this, false};
    plat::Ref<GameCloser> closer_;
};

// The cover of the book, with its opening and closing animations and sounds.
class BookCoverView : public plat::View {
  public:
    kestrel::engine::OverridingFloat autoStartAfterDelay;
    plat::Ref<LoadingDots> loadingText;
    plat::Ref<plat::Button> activateButton;
    plat::Ref<plat::Camera> bookIntroCamera;
    plat::Ref<plat::Animator> bookIntroAnimator;
    plat::Ref<plat::ParticleSystem> bookParticles;
    std::shared_ptr<kestrel::audio::SoundClip> hoverSound;
    std::shared_ptr<kestrel::audio::SoundClip> openSound;
    std::shared_ptr<kestrel::audio::SoundClip> whooshSound;
    float hoverSoundFadeIn = 0.5f;
    float hoverSoundEndDelay = 0.3f;
    float hoverSoundFadeOut = 0.5f;
    float openSoundDelay = 0.2f;
    float closeCallbackDelay = 1.0f;

    plat::InjectOptional<kestrel::performance::ITargetFramerate> TargetFramerate;
    plat::Inject<PageTurnAnimationCompleted> TurnCompleted;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<ILang> Lang;

    // Closes the book; the end flow's last page calls it.
    void StartCloseAnimation(std::function<void()> completed);
    // Called by the end of the "intro" animation.
    void animationCompleted();
    bool Opened() const { return opened_; }

  protected:
    void OnEnable() override;

  private:
    void HideSavingAndStart();
    void StartOpenAnimation();
    void Play(const std::shared_ptr<kestrel::audio::SoundClip>& clip, float delay);

    kestrel::audio::SoundHandle hoverLoop_;
    bool closeAnimationActive_ = false;
    bool opened_ = false;
};

class IFirstTimeFlowPage {
  public:
    virtual ~IFirstTimeFlowPage() = default;
    // Empty on a story page.
    virtual const plat::Ref<LevelMeta>& Level() const = 0;
    virtual const plat::Ref<plat::Button>& Button() const = 0;
};

class FirstTimeFlowPage : public kestrel::engine::EngineComponent, public IFirstTimeFlowPage {
  public:
    plat::Ref<LevelMeta> level;
    plat::Ref<plat::Button> button;
    const plat::Ref<LevelMeta>& Level() const override { return level; }
    const plat::Ref<plat::Button>& Button() const override { return button; }
};

class FirstTimeFlowPageMediator : public plat::Mediator<IFirstTimeFlowPage> {
  public:
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<plat::Provider<ITutorialEpisode>> EpisodeProvider;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;
    plat::Inject<PageTurnSignal> PageTurn;
    plat::Inject<PageTurnAnimationCompleted> TurnCompleted;
    plat::Inject<IMapSwiper> MapSwiper;
    plat::InjectOptional<IRunewardEngineAnalytics> EngineAnalytics;

    void OnRegister() override;
    // Starts the page's level; the end flow's page closes the book instead.
    virtual void OnClick();

  protected:
    void OnDisable() override;

  private:
    void enableInteraction();
    void onSwipe(int direction);
};

}  // namespace Harrowdel
