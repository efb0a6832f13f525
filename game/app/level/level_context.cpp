#include "game/app/level/level_context.h"

#include "game/app/level/level_ender.h"
#include "game/app/level/level_start.h"

#include "framework/core/timer_service.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/toucher.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/occupant_info_dialog.h"
#include "game/dialogs/overlay.h"
#include "game/dialogs/pause_menu.h"
#include "game/effects/voronoi.h"
#include "game/highlight/highlight_cameras.h"
#include "game/highlight/highlighter.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(LevelContextView, AbstractContextView, gridCamera, diceCamera, texts, highlighterDim, toucher, overlay);

namespace {
template <class C>
plat::Ref<C> CameraAs(plat::Camera* camera) {
    return camera ? plat::Cast<C>(plat::Ref<plat::Camera>(camera)) : plat::Ref<C>();
}
}  // namespace

plat::Ref<kestrel::context::SceneContext> LevelContextView::CreateContext() {
    // TODO(social): count the visit in EndOfLevelIssueTracker::LevelContextVisits.
    return plat::New<LevelContext>(plat::Ref<kestrel::context::GameContextView>(this));
}

void LevelContext::DoMapBindings() {
    auto& view = dynamic_cast<LevelContextView&>(*ContextView());
    // TODO(social): IEndOfLevelIssueTracker to a singleton EndOfLevelIssueTracker.
    Bind<LevelDiceList>().ToValue(dice_);
    // TODO(quests): QuestBinder::BindLevelSpecific(*this), the in-level quest controllers.
    AbstractSceneContext::DoMapBindings();
    // TODO(board): LevelCreator to a singleton of itself.
    BindFound<kestrel::timer::ITimerService, kestrel::timer::TimerService>();
    BindCameras(view);
    // TODO(touch): TargetingPlanes over the view's dice plane, ITargeting to a singleton Targeting.
    BindViews(view);
    // TODO(views): the level views' mediators, from MonsterCounter to LevelChallengeContainer, with
    // ITournamentScoreCounter between the last two.
    // TODO(board): AnimatedTextSignal, OccupantDamagedSignal, SkillChargedSignal, TargetSignal and RestartSignal to
    // their commands, then the level's signals as singletons.
    BindBattleServices();
    // TODO(board): the challenge executor bindings and IExecutorProvider<ILevelChallenger, ILevelChallenge>.
    // TODO(quests): IIngameQuestService to an eager singleton IngameQuestService.
    // TODO(tutorials): ITutorialState to a singleton DummyTutorialState.
    // TODO(tutorials): the in-level tutorial executors and their provider, then IResultForcer.
    // TODO(monsters): the monster-skill executors and their provider.
    // TODO(skills): the player-skill executors and their provider.
    // TODO(monsters): the recipe executors, the loot collector and the combo executors, with their providers.
    // TODO(phases): IOutlineSettings, IExecutionOrder, the singleton phase executor provider, one BindPhase for each
    // of the 25 phases, then the eager singletons PhaseSwitcher and TimeChanger.
    // TODO(views): the resource displays, their mediators and the shared resource container.
    // TODO(step7): the level music by value, from IMusicSettings::GetLevelMusic for the progression's mode and the
    // selected level.
    BindDialogs();
    // TODO(dice): IDiceInfoDependencies to a singleton DiceInfoLevelDependencies; DiceShardsChangedSignal.
    BindEpisode();
    BindStrategies();
}

void LevelContext::BindCameras(LevelContextView& view) {
    auto dim = CameraAs<DimCamera>(view.dimCamera);
    auto grid = CameraAs<GridCamera>(view.gridCamera);
    auto dice = CameraAs<DiceCamera>(view.diceCamera);
    auto overlay = CameraAs<OverlayCamera>(view.overlayCamera);
    auto hud = CameraAs<HudCamera>(view.hudCamera);
    Bind<IDimCamera>().ToValue(plat::Ref<IDimCamera>(dim));
    Bind<IGridCamera>().ToValue(plat::Ref<IGridCamera>(grid));
    Bind<IDiceCamera>().ToValue(plat::Ref<IDiceCamera>(dice));
    Bind<IOverlayCamera>().ToValue(plat::Ref<IOverlayCamera>(overlay));
    Bind<IHudCamera>().ToValue(plat::Ref<IHudCamera>(hud));
    Bind<Cameras>().ToValue(plat::New<Cameras>(
        plat::Ref<IDimCamera>(dim), std::vector<plat::Ref<IHighlightCamera>>{
                                        plat::Ref<IHighlightCamera>(grid), plat::Ref<IHighlightCamera>(dice),
                                        plat::Ref<IHighlightCamera>(hud), plat::Ref<IHighlightCamera>(overlay)}));
}

void LevelContext::BindViews(LevelContextView& view) {
    // TODO(views): the animated texts' object under the name of AnimatedText.
    if (view.highlighterDim)
        Bind<HighlighterDim>().ToValue(plat::Ref<HighlighterDim>(view.highlighterDim)).ToName("HighlighterDim");
    // TODO(views): ITreasureCollection, IPopDownText, ILocksView, IDiceInfoButton, IHealthBar, IGridView,
    // IDiceContainer with IDiceOutliner, ISkillChargeIndicators, the graveyard, IRecipeWave and IYourTurn.
    if (view.toucher) Bind<kestrel::touch::IToucher>().ToValue(plat::Ref<kestrel::touch::IToucher>(view.toucher));
    if (view.overlay) Bind<IOverlay>().ToValue(plat::Ref<IOverlay>(view.overlay));
    // TODO(views): IHud, IEffectOverlay, IResourceContainer, IXpContainer, IEnergyContainer, IDiceInfoContainer.
}

void LevelContext::BindBattleServices() {
    // TODO(board): IGridPulse, ICascader, IMonsterAttacker, the eager IGameCounter and IGameRecorder, the occupant
    // override and replace lists, the dice views' list, IBattleRules and IFractureCreator.
    // Every injection gets a new one.
    Bind<std::shared_ptr<Voronoi::FortuneVoronoi>>().ToProvider(
        [] { return std::make_shared<Voronoi::FortuneVoronoi>(); });
    // TODO(board): the occupant, recipe and grid services, the healer, the targeters, the eager dice locker, lifter
    // and swayer, the dice examiner, interaction, highlighter and curse controller, the occupant mover (a new one
    // per injection), the outliner, IHighlighter to a singleton Highlighter over the level's views, the phase start
    // blockers and the stun particles named "StunParticles".
}

void LevelContext::BindDialogs() {
    // TODO(level dialogs): ILevelWinDialog, ILevelFailDialog, IReviveDialog and ILevelFailHelpDialog from
    // "Dialogs/LevelEnd".
    dialogBinder.BindDialog<IPauseMenu, PauseMenu, PauseMenuMediator, PauseMenuProxy>("Dialogs/InGame/PauseMenu");
    dialogBinder
        .BindDialog<IOccupantInfoDialog, OccupantInfoDialog, OccupantInfoDialogMediator, OccupantInfoDialogProxy>(
            "Dialogs/InGame/OccupantInfoDialog");
}

void LevelContext::BindEpisode() {
    episode_ = plat::MakePromise<plat::Ref<IEpisode>>();
    Bind<plat::Promise<plat::Ref<IEpisode>>>().ToValue(episode_);
    auto episode = episode_;
    BindProvider<IEpisode>([episode]() -> plat::Ref<IEpisode> {
        return episode->IsResolved() ? std::get<0>(episode->Result()) : plat::Ref<IEpisode>();
    });
}

void LevelContext::BindStrategies() {
    plat::Ref<IMetaRecorder> recorder = GetInstance<IMetaRecorder>();
    plat::Ref<ILevelParameters> parameters = recorder->LevelParameters();
    Bind<plat::Color>().ToValue(parameters->TileColor()).ToName("Tile");
    // TODO(events): a provider of ISpecialEventFeature that gives nothing, which special-event levels replace.
    // TODO(board): StartSignal to the StartCommandType command, IDiceBuilder, ILevelEnder and the plain LevelEnder
    // under "Default", ILooter; BatchSwipeRoller, MonkeyRoller and the eager ISwipeRoller of DiceRollerType.
    Bind<ILevelParameters>().ToValue(parameters);
    Bind<ILevelChallenge>().ToValue(parameters->Challenge());
    // TODO(level dialogs): IDicePositioner to a new DefaultDicePositioner when the parameters carry none.
    if (plat::Ref<IDicePositioner> positioner = parameters->DicePositioner())
        Bind<IDicePositioner>().ToValue(positioner);
    if (plat::Ref<ILevelStrength> strength = parameters->GetLevelStrength()) Bind<ILevelStrength>().ToValue(strength);
    // TODO(board): else ILevelStrength to a singleton LazyLevelStrength over the level's stat counter and dice.
    // TODO(board): a time scale other than 1 sets the time changer's, fetched here so it exists from the start.
    parameters->InjectExtra(*this);
    // TODO(board): the challenger from the challenge's executor, as ILevelChallenger and IOccupantReplacer.
}

std::vector<Harrowdel::Dice> LevelContext::DiceInUse() {
    plat::Ref<IMetaRecorder> recorder = GetInstance<IMetaRecorder>();
    const std::vector<Harrowdel::Dice>& preset = recorder->LevelParameters()->Dice();
    // TODO(player): without preset dice, the player's selected team under the parameters' positioner.
    dice_->insert(dice_->end(), preset.begin(), preset.end());
    return *dice_;
}

void LevelContext::DoLaunch() {
    AbstractSceneContext::DoLaunch();
    if (auto framerate = TryGetInstance<kestrel::performance::ITargetFramerate>()) framerate->ClearRequesters();
    if (auto overlay = TryGetInstance<ILoadingOverlay>()) overlay->Hide(plat::Ref<plat::Object>(this));
    sceneLauncher.Launch(false, plat::Callback<>(this, &LevelContext::Publish));
}

// Once "StartPromise" has settled: the selected level and its episode become the level's.
void LevelContext::Publish() {
    const auto& selected = GetInstance<IMetaRecorder>()->SelectedLevel();
    if (selected) {
        Bind<IEpisode>().ToValue(selected->episode);
        Bind<LevelMeta>().ToValue(selected->levelMeta);
        episode_->Resolve(selected->episode);
    }
    // TODO(board): dispatch StartSignal, which runs the parameters' start command.
}

void LevelContext::OnDestroyed() {
    if (auto framerate = TryGetInstance<kestrel::performance::ITargetFramerate>()) framerate->ClearRequesters();
    AbstractSceneContext::OnDestroyed();
}

}  // namespace Harrowdel
