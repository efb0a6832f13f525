/*
 * Ties the player's progression and the last level results to the map view. OnRegister hooks up
 * the view's events and prepares the loader and the button template, then Build runs as soon as
 * the episodes are ready. Build either initialises the view directly or starts AfterLevel, which
 * shows the map one step back and then advances it; both get their arguments from Args. Later
 * events arrive through the listeners, and level presses and page turns are dropped while the view
 * is animating.
 */
#include "game/meta/map/map_mediator.h"

#include "framework/core/log.h"
#include "game/dialogs/background_dimming.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/ui/canvas.h"

namespace Harrowdel {

PLAT_REGISTER(MapMediator, plat::Component);

bool ShouldAdvance(const IMetaRecorder& recorder, ProgressionMode mode, int progress) {
    const auto& results = recorder.LevelResults();
    if (results.empty() || progress < 0) return false;
    const LevelResult& last = results.back();
    if (!last.victory || !last.firstTime || !last.levelMeta) return false;
    if (last.type != LevelType::Tutorial && last.type != LevelType::Sagamap) return false;
    // Compares two yes/no answers: a tutorial win counts only in tutorial mode, a saga win in any
    // other mode, normal and hard alike.
    if ((last.type == LevelType::Tutorial) != (mode == ProgressionMode::Tutorial)) return false;
    // After a win of level 7 with level 8 selected next, the previous selection is 7 and matches
    // the result. One more selection moves it on, and the win no longer counts as fresh.
    const auto& previous = recorder.SelectedLevelPrevious();
    return previous && previous->levelMeta == last.levelMeta;
}

// Null without a player record. Build stops in that case, so Args is reached only after a check;
// the other callers test for null themselves.
Harrowdel::Progression* MapMediator::Progression() const {
    const auto& data = Player->Data();
    return data ? &data->progression : nullptr;
}

// A total of 12 gives 11. Without a record the value is MapView::FIRST_LEVEL_OPEN.
int MapMediator::GetProgress() const {
    Harrowdel::Progression* progression = Progression();
    return progression ? progression->GetTotalProgress() - 1 : MapView::FIRST_LEVEL_OPEN;
}

std::vector<plat::Ref<IEpisode>> MapMediator::GetEpisodes() const {
    Harrowdel::Progression* progression = Progression();
    if (!progression) return {};
    return EpisodeList->GetSlice(*progression).Episodes();
}

MapView::InitArgs MapMediator::Args(int totalProgress, int lastLevelProgress, bool preventReveal) {
    MapView::InitArgs args;
    args.loader = loader_;
    args.episodes = GetEpisodes();
    args.resources = ResourceManager.Get();
    args.lang = Lang ? Lang.Get().Get() : nullptr;
    if (TargetFramerate) args.targetFramerate = TargetFramerate.Get();
    if (MapSoundPlayer) args.sounds = MapSoundPlayer.Get();
    args.totalProgress = totalProgress;
    args.lastLevelProgress = lastLevelProgress;
    args.progression = Progression();
    args.preventReveal = preventReveal;
    if (MapFeature) {
        args.tutorialPagePrefabs = MapFeature->TutorialPages();
        args.settings = &MapFeature->Settings();
    }
    args.buttonTemplate = buttonTemplate_;
    if (Journal) args.journal = Journal.Get();
    if (JournalButton) {
        plat::Ref<IJournalButton> button = JournalButton.Get();
        // Looked up on each call rather than once here, because the button may be switched on or
        // off while the map is open. The result is null when the button is inactive in the
        // hierarchy or is not a component. The lambda keeps its own reference to the button.
        args.storyTarget = [button]() -> plat::Transform* {
            auto* component = dynamic_cast<plat::Component*>(button.Get());
            return component && component->GameObject().ActiveInHierarchy() ? &component->GameObject().Transform()
                                                                            : nullptr;
        };
    }
    return args;
}

void MapMediator::OnRegister() {
    ViewMediator<MapView>::OnRegister();
    if (BackgroundDimming)
        BackgroundDimming->StateChanged().AddListener(this, &MapMediator::OnBackgroundDimmingStateChanged);
    View()->OnLeftSwipe().AddListener(this, &MapMediator::OnLeftSwipe);
    View()->OnRightSwipe().AddListener(this, &MapMediator::OnRightSwipe);
    View()->OnLevelButtonClicked().AddListener(this, &MapMediator::OnLevelClicked);
    View()->SetAllowManualPageChanges(true);
    View()->SetAllowLevelAccess(true);
    // The loader and the button template have to be set before the end of this method: Build may
    // run there at once, and Args passes both to the view.
    loader_ = std::make_shared<MapLoader>(ResourceManager.Get());
    if (MapFeature) {
        buttonTemplate_ = MapFeature->LevelButton();
        if (!buttonTemplate_.Empty()) ResourceManager->LoadPrefab(buttonTemplate_);
    }
    if (ModeChanged) ModeChanged->AddListener(this, &MapMediator::OnMapModeChanged);
    // The scene starts once the episodes are in; a scene made before (a check of the content) waits for them.
    if (EpisodeList->Ready()->IsPending())
        EpisodeList->Ready()->Then(this, [this] { Build(); });
    else
        Build();
}

void MapMediator::Build() {
    if (!Progression()) {
        kestrel::debug::Log::Warning("[MapMediator] No player record: the map stays empty.");
        return;
    }
    int progress = GetProgress();
    ProgressionMode mode = Progression()->GetMode();
    // The total already includes the win, so the view starts one step back: at progress 11
    // AfterLevel gets 10, and the advance then plays the step to 11.
    if (ShouldAdvance(*MetaRecorder, mode, progress)) {
        StartRoutine(AfterLevel(progress - 1));
        return;
    }
    // These defaults stay when there is no last level to return to. Otherwise the level's number
    // less two replaces the first: level 5 gives 3, the same value GetProgress has at a total of
    // 4.
    int lastLevelProgress = progress;
    bool preventReveal = true;
    const auto& results = MetaRecorder->LevelResults();
    if (!results.empty()) {
        const LevelResult& last = results.back();
        // Result types only tell tutorial from saga, so this cannot separate normal from hard; the
        // slice check that follows does.
        bool sameMode = (last.type == LevelType::Tutorial) == (mode == ProgressionMode::Tutorial);
        // Only a level of the map shown: the last one played may be on the other (a hard level, then the switch
        // back to the normal map).
        if ((last.type == LevelType::Tutorial || last.type == LevelType::Sagamap) && last.levelMeta && sameMode &&
            EpisodeList->GetSlice(*Progression()).Contains(last.levelMeta)) {
            // Back on the page of the level just played.
            lastLevelProgress = last.levelMeta->SagaMapNumber() - 2;
            preventReveal = false;
        }
    }
    View()->Init(Args(progress, lastLevelProgress, preventReveal));
}

// Takes the progress from before the win. The hold is set in the same step as Init, ahead of the
// first wait, and the view is then polled once a frame until it is neither busy nor blocked.
plat::Routine MapMediator::AfterLevel(int progress) {
    // The map first shows the state before the win, then draws the path on once the start-up lets it animate.
    View()->Init(Args(progress, progress, true));
    View()->HoldForAdvance();
    while (View()->Busy() || View()->BlockAnimation()) co_await plat::NextFrame();
    View()->Advance();
}

void MapMediator::OnLevelClicked(plat::Ref<LevelMeta> level) {
    if (!level || View()->IsAnimating() || !View()->AllowLevelAccess() || level->IsPlayDisabled() ||
        !View()->CanOpenLevel())
        return;
    Harrowdel::Progression* progression = Progression();
    ProgressionMode mode = progression ? progression->GetMode() : ProgressionMode::Normal;
    // Normal and hard levels share the Sagamap type; the starter learns of hard mode through its
    // own argument.
    LevelType type = mode == ProgressionMode::Tutorial ? LevelType::Tutorial : LevelType::Sagamap;
    MetaRecorder->SelectLevel(type, level, nullptr, -1, nullptr);
    // The challenge question where it is due, then the team and the price before the level.
    if (LevelStarter) {
        LevelStarter->StartFromMap(level, type, mode == ProgressionMode::Hard);
        return;
    }
    // Without a starter the level is entered directly, with no question, team or price step.
    MetaRecorder->SetIsEnteringLevel(true);
    LevelLoader->Load("LoadingScreen", false);
}

// A positive direction turns right, any other left. A swipe during an animation is dropped, not
// queued.
void MapMediator::OnSwipe(int direction) {
    if (View()->IsAnimating()) return;
    View()->ChangePage(direction > 0 ? PageTurnDirection::Right : PageTurnDirection::Left);
}

void MapMediator::OnBackgroundDimmingStateChanged(BackgroundDimmingState state) {
    if (!View() || !View()->canvas) return;
    // Only dimming that is both visible and opaque switches the canvas off; behind a translucent
    // one the map must still be drawn.
    View()->canvas->SetEnabled(!(state.visible && state.opaque));
}

void MapMediator::OnMapModeChanged() {
    Harrowdel::Progression* progression = Progression();
    if (!progression) return;
    View()->ReInitForModeChange(GetEpisodes(), GetProgress(), *progression);
}

// The loader is still null if OnRegister never ran.
void MapMediator::OnDestroy() {
    if (loader_) loader_->CleanUp();
    if (BackgroundDimming)
        BackgroundDimming->StateChanged().RemoveListener(this, &MapMediator::OnBackgroundDimmingStateChanged);
    ViewMediator<MapView>::OnDestroy();
}

}  // namespace Harrowdel
