/*
 * Carries the player from the closed book to the first level. The context binds the scene's
 * cameras, swiper and page signals, then starts the music and the background. The cover waits for
 * a click or a timer, plays its opening and dispatches the same completion signal that a finished
 * page turn does; on that signal the page mediator begins to take input. A swipe moves the episode
 * on and asks the book to turn, and the last step records the chosen level and loads the loading
 * screen. The end flow derives from these classes and replaces the bindings and the final step.
 */
#include "game/app/flows/first_time_flow.h"

#include "framework/core/log.h"
#include "framework/engine/music.h"
#include "framework/engine/music_settings.h"
#include "game/data/level_parameters.h"
#include "game/highlight/highlight_cameras.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(FirstTimeFlowContextView, plat::Component, mapSwiper);
PLAT_REGISTER(BookCoverView, plat::Component, autoStartAfterDelay, loadingText, activateButton, bookIntroCamera,
              bookIntroAnimator, bookParticles, hoverSound, openSound, whooshSound, hoverSoundFadeIn,
              hoverSoundEndDelay, hoverSoundFadeOut, openSoundDelay, closeCallbackDelay);
PLAT_METHOD(BookCoverView, animationCompleted);
PLAT_REGISTER(FirstTimeFlowPage, kestrel::engine::EngineComponent, level, button);

plat::Ref<kestrel::context::SceneContext> FirstTimeFlowContextView::CreateContext() {
    return plat::New<FirstTimeFlowContext>(plat::Ref<kestrel::context::GameContextView>(this));
}

void FirstTimeFlowContext::DoMapBindings() {
    kestrel::context::SceneContext::DoMapBindings();
    // The episode's pictures (the blurred background) come from the packaged content.
    if (auto resources = ContextView()->ResourceManager())
        resources->SetPackagedAssets(AppRootContextView::Setup().assets);
    // The scene's camera objects carry their highlight camera components, bound as they are.
    BindFromHierarchy<IOverlayCamera>("Cameras/OverlayCamera");
    BindFromHierarchy<IHudCamera>("Cameras/HudCamera");
    // Required, unlike the cameras above: FadeInBackground asks for this binding without a
    // fallback, so a scene that lacks the canvas fails here with a clear message.
    plat::Ref<MetaBackgroundCanvas> background;
    if (!BindFromHierarchy<IMetaBackgroundCanvas, MetaBackgroundCanvas>(&background))
        throw std::runtime_error("FirstTimeFlow: the scene has no MetaBackgroundCanvas");
    auto view = plat::Cast<FirstTimeFlowContextView>(ContextView());
    Injection().Bind<IMapSwiper>().ToValue(plat::Ref<IMapSwiper>(view->mapSwiper));
    Mediation().Bind<Page>().To<PageMediator>();
    // Singletons, because the signals join objects that never meet: the page mediator dispatches a
    // turn that the book mediator hears, and the completion comes back the same way. Separate
    // instances would break that link.
    Injection().Bind<PageTurnSignal>().ToSingleton();
    Injection().Bind<PageTurnAnimationCompleted>().ToSingleton();
    Injection().Bind<PageTurnedSignal>().ToSingleton();
    // The flow's closer has no dialogs or prompt: the back key leaves the game at once.
    closer_ = plat::New<GameCloser>(ContextView()->CoroutineStarter());
    closer_->StartCloser();
    // A virtual call: EndFlowContext supplies its own book, page mediator and episode here, after
    // the shared bindings are in place.
    AddSceneSpecificBindings();
}

void FirstTimeFlowContext::AddSceneSpecificBindings() {
    Mediation().Bind<Book>().To<BookMediator>();
    Mediation().Bind<FirstTimeFlowPage, IFirstTimeFlowPage>().To<FirstTimeFlowPageMediator>();
    auto episodes = Injection().ProviderOf<IEpisodeList>();
    BindProvider<ITutorialEpisode>(plat::Provider<ITutorialEpisode>([episodes]() -> plat::Ref<ITutorialEpisode> {
        plat::Ref<IEpisodeList> list = episodes();
        // Gives an empty reference until the list has loaded, so callers must check the result;
        // BookMediator waits for the same promise before it asks.
        if (!list || !list->Ready()->IsResolved()) return {};
        const auto& tutorial = list->GetSlice(ProgressionMode::Tutorial).Episodes();
        if (tutorial.empty()) return {};
        return plat::Cast<ITutorialEpisode>(tutorial.front());
    }));
}

void FirstTimeFlowContext::DoLaunch() {
    kestrel::context::SceneContext::DoLaunch();
    // Drops frame-rate requests still outstanding, so that one nobody withdrew does not hold the
    // high limit through this scene.
    if (auto framerate = Injection().TryGetInstance<kestrel::performance::ITargetFramerate>())
        framerate->ClearRequesters();
    // Both are optional; if either is not bound, the flow runs without music.
    auto music = Injection().TryGetInstance<kestrel::audio::IBackgroundMusic>();
    auto settings = Injection().TryGetInstance<kestrel::audio::IMusicSettings>();
    if (music && settings) music->WaitAndPlay(settings->GetMetaMusic(ProgressionMode::Normal), 0.5f);
    sceneLauncher_.Launch(true, plat::Callback<>(this, &FirstTimeFlowContext::FadeInBackground));
}

// The blurred picture of the first tutorial episode, or the canvas's own when it has none.
void FirstTimeFlowContext::FadeInBackground() {
    std::string sprite;
    // If the list is not ready, the picture is not named or its asset does not load, the name
    // stays empty and FadeIn keeps the canvas's present picture.
    if (auto list = Injection().TryGetInstance<IEpisodeList>(); list && list->Ready()->IsResolved()) {
        const auto& tutorial = list->GetSlice(ProgressionMode::Tutorial).Episodes();
        if (!tutorial.empty()) {
            auto resources = Injection().TryGetInstance<kestrel::io::IResourceManager>();
            kestrel::io::SpriteHandle handle = tutorial.front()->BackgroundBlurred();
            if (resources && !handle.Empty()) {
                if (auto asset = resources->Load(handle)) sprite = asset->image;
            }
        }
    }
    // A fade of zero seconds with no delay: the call serves to set the picture and bring the
    // canvas to full alpha.
    Injection().GetInstance<IMetaBackgroundCanvas>()->FadeIn(0.0f, 0.0f, sprite);
}

void BookCoverView::OnEnable() {
    plat::View::OnEnable();
    // The handle is kept because the loop goes on until StartOpenAnimation stops it.
    if (AudioPlayer && hoverSound)
        hoverLoop_ = AudioPlayer->PlayOnLoop(hoverSound->Clip(), "Sfx", hoverSoundFadeIn, 0.0f);
    if (loadingText && Lang) loadingText->Show(Lang->Saving());
    // Without a button neither the click nor the timer below is set up.
    if (!activateButton) return;
    // With the delay overridden the cover opens by itself, and the button is locked so that a
    // click cannot start the opening a second time.
    if (autoStartAfterDelay.overriding) {
        activateButton->SetInteractable(false);
        plat::Tweens().DelayedCall(GameObject(), autoStartAfterDelay.Value(), this, [this] { HideSavingAndStart(); });
    } else {
        activateButton->SetInteractable(true);
        // OnEnable can run more than once; without the clearing, one click would start the opening
        // once for each earlier enabling.
        activateButton->onClick.RemoveAllListeners();
        activateButton->onClick.AddListener(this, &BookCoverView::HideSavingAndStart);
    }
}

void BookCoverView::HideSavingAndStart() {
    if (activateButton) activateButton->GameObject().SetActive(false);
    // Held through the whole opening and withdrawn in animationCompleted.
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
    // The opening waits until the text has hidden itself; without a text it starts at once.
    if (loadingText) {
        loadingText->Hide([this] { StartOpenAnimation(); });
    } else {
        StartOpenAnimation();
    }
}

void BookCoverView::Play(const std::shared_ptr<kestrel::audio::SoundClip>& clip, float delay) {
    if (AudioPlayer && clip) AudioPlayer->Play(clip->Clip(), "Sfx", delay);
}

void BookCoverView::StartOpenAnimation() {
    Play(whooshSound, 0.0f);
    // The hover loop overlaps the whoosh and fades out only after its own delay, independently of
    // the opening sound's delay.
    plat::Tweens().DelayedCall(GameObject(), hoverSoundEndDelay, this, [this] { hoverLoop_.Stop(hoverSoundFadeOut); });
    Play(openSound, openSoundDelay);
    if (bookParticles) bookParticles->Stop();
    if (bookIntroAnimator) bookIntroAnimator->SetTrigger("intro");
}

void BookCoverView::animationCompleted() {
    // During closing this must do nothing: it would withdraw the high frame rate, switch the
    // camera back to orthographic and let the pages take input again.
    if (closeAnimationActive_) return;
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
    if (bookIntroCamera) bookIntroCamera->orthographic = true;
    opened_ = true;
    // The opened cover counts as a finished turn, which is how the first page starts to listen.
    TurnCompleted->Dispatch();
}

void BookCoverView::StartCloseAnimation(std::function<void()> completed) {
    // Set before the animator is triggered, so that animationCompleted already sees it.
    closeAnimationActive_ = true;
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
    if (bookIntroCamera) bookIntroCamera->orthographic = false;
    Play(openSound, 0.0f);
    if (bookIntroAnimator) bookIntroAnimator->SetTrigger("complete");
    // The callback comes after a fixed delay, not from the animator's end. It runs before the book
    // shrinks to nothing over half a second, so the caller's next step overlaps the shrinking.
    plat::Tweens().DelayedCall(GameObject(), closeCallbackDelay, this, [this, completed] {
        if (completed) completed();
        if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
        plat::tween::Scale(plat::Tweens(), GameObject().Transform(), glm::vec3(0.0f), 0.5f);
    });
}

// Only the completion signal is heard at first, so swipes and clicks are ignored while the cover
// opens or a page is turning.
void FirstTimeFlowPageMediator::OnRegister() {
    plat::Mediator<IFirstTimeFlowPage>::OnRegister();
    TurnCompleted->AddListener(this, &FirstTimeFlowPageMediator::enableInteraction);
}

void FirstTimeFlowPageMediator::OnDisable() {
    // The injected objects may be absent if the page is disabled before it has been set up.
    if (!TurnCompleted || !MapSwiper) return;
    // BookMediator hides the old page before it dispatches the signal, so content disabled with
    // that page no longer reacts to it.
    TurnCompleted->RemoveListener(this, &FirstTimeFlowPageMediator::enableInteraction);
    MapSwiper->RemoveListener(plat::Callback<int>(this, &FirstTimeFlowPageMediator::onSwipe));
}

void FirstTimeFlowPageMediator::enableInteraction() {
    // A story page turns by swipe; a page that names a level ignores swipes and starts by its
    // button.
    if (!view->Level()) {
        MapSwiper->AddListener(plat::Callback<int>(this, &FirstTimeFlowPageMediator::onSwipe));
    } else if (view->Button()) {
        view->Button()->onClick.AddListener(this, &FirstTimeFlowPageMediator::OnClick);
    }
}

void FirstTimeFlowPageMediator::onSwipe(int direction) {
    // Only a negative direction goes forward: -1 turns the page, 0 and 1 do nothing.
    if (direction >= 0) return;
    // Removed before the turn, so that a second swipe cannot skip a page; listening resumes when
    // the turn completes.
    MapSwiper->RemoveListener(plat::Callback<int>(this, &FirstTimeFlowPageMediator::onSwipe));
    plat::Ref<ITutorialEpisode> episode = EpisodeProvider();
    if (episode && episode->NextPage()) {
        // The turn stays within one episode, so it is both previous and next. NextPage has already
        // been called on it, and the book's Setup then reads the page to show from it.
        PageTurn->Dispatch(episode.Get(), episode.Get(), true);
    } else {
        // Virtual: the first flow starts the level here, the end flow closes the book.
        OnClick();
    }
}

void FirstTimeFlowPageMediator::OnClick() {
    if (EngineAnalytics) EngineAnalytics->FTUEProgressed(true);
    // The page names its level by asset; the episode's own instance of it is the one the level lists know.
    plat::Ref<LevelMeta> level = view->Level();
    // A last story page without a level has nothing to start; the episode is meant to end in a level page.
    if (!level) {
        kestrel::debug::Log::Error("[FirstTimeFlowPageMediator] The last page of the episode names no level.");
        return;
    }
    // Matched by name; if the episode has no level of that name, the page's own asset is used.
    if (auto episode = plat::Cast<IEpisode>(EpisodeProvider())) {
        for (const auto& own : episode->Levels())
            if (own && own->LevelName() == level->LevelName()) level = own;
    }
    // The selection comes first, and the dice are then written into the parameters the recorder
    // holds, if there are any; the scene load is requested last.
    MetaRecorder->SelectLevel(LevelType::Tutorial, level, {}, -1, {});
    MetaRecorder->SetIsEnteringLevel(true);
    if (auto parameters = MetaRecorder->LevelParameters()) parameters->SetDice(level->DiceModels());
    LevelLoader->Load("LoadingScreen", false);
}

}  // namespace Harrowdel
