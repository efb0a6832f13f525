#include "game/app/level/level_context.h"

#include "framework/core/timer_service.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/toucher.h"
#include "game/app/level/level_ender.h"
#include "game/app/level/level_start.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/occupant_info_dialog.h"
#include "game/dialogs/overlay.h"
#include "game/dialogs/pause_menu.h"
#include "game/effects/effect_target.h"
#include "game/effects/voronoi.h"
#include "game/highlight/highlight_cameras.h"
#include "game/highlight/highlighter.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/cascader.h"
#include "game/level/board/grid_controller.h"
#include "game/level/board/level_creator.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_overrides.h"
#include "game/level/core/targeting.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/phases/phase_bindings.h"
#include "game/level/views/tile_occupant_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(LevelContextView, AbstractContextView, executionOrder, gridCamera, diceCamera, texts, dicePlane,
              highlighterDim, toucher, overlay);

namespace {
template <class C>
plat::Ref<C> CameraAs(plat::Camera* camera) {
    return camera ? plat::Cast<C>(plat::Ref<plat::Camera>(camera)) : plat::Ref<C>();
}
}  // namespace

plat::Ref<kestrel::context::SceneContext> LevelContextView::CreateContext() {
    ++Debugging::EndOfLevelIssueTracker::LevelContextVisits;
    return plat::New<LevelContext>(plat::Ref<kestrel::context::GameContextView>(this));
}

void LevelContext::DoMapBindings() {
    auto& view = dynamic_cast<LevelContextView&>(*ContextView());
    Bind<Debugging::IEndOfLevelIssueTracker>().To<Debugging::EndOfLevelIssueTracker>().ToSingleton();
    Bind<LevelDiceList>().ToValue(dice_);
    // TODO(quests): QuestBinder::BindLevelSpecific(*this), the in-level quest controllers.
    AbstractSceneContext::DoMapBindings();
    Bind<LevelCreator>().ToSingleton();
    BindFound<kestrel::timer::ITimerService, kestrel::timer::TimerService>();
    BindCameras(view);
    Bind<TargetingPlanes>().ToValue(TargetingPlanes(plat::Ref<HasPlane>(view.dicePlane)));
    Bind<ITargeting>()
        .ToProvider([this] {
            return plat::New<Targeting>(GetInstance<IDiceCamera>(), GetInstance<IHudCamera>(),
                                        GetInstance<IGridCamera>(), GetInstance<IOverlayCamera>(),
                                        GetInstance<TargetingPlanes>(), TryGetInstance<IEffectOverlay>());
        })
        .ToSingleton();
    BindViews(view);
    BindMediators();
    BindCommands();
    BindSignals();
    BindBattleServices();
    // TODO(board): the challenge executor bindings and IExecutorProvider<ILevelChallenger, ILevelChallenge>.
    // TODO(quests): IIngameQuestService to an eager singleton IngameQuestService.
    // TODO(tutorials): ITutorialState to a singleton DummyTutorialState.
    // TODO(tutorials): the in-level tutorial executors and their provider, then IResultForcer.
    // TODO(monsters): the monster-skill executors and their provider.
    // TODO(skills): the player-skill executors and their provider.
    // TODO(monsters): the recipe executors, the loot collector and the combo executors, with their providers.
    // TODO(hud): IOutlineSettings to the view's outline settings.
    // TODO(views): always, once the scene carries its board; until then a scene without a turn stays still.
    if (view.executionOrder) BindPhases(*this, view.executionOrder);
    // TODO(roll): ITimeChanger to an eager singleton TimeChanger.
    // TODO(hud): the resource displays, their mediators and the shared resource container.
    // TODO(step8): the level music by value, from IMusicSettings::GetLevelMusic for the progression's mode and the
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
    // TODO(hud): the animated texts' object under the name of AnimatedText.
    if (view.highlighterDim)
        Bind<HighlighterDim>().ToValue(plat::Ref<HighlighterDim>(view.highlighterDim)).ToName("HighlighterDim");
    // TODO(hud): ITreasureCollection, IPopDownText, ILocksView, IDiceInfoButton, IHealthBar.
    // TODO(views): IGridView.
    // TODO(hud): IDiceContainer with IDiceOutliner, ISkillChargeIndicators.
    // TODO(views): the graveyard's object named "~Graveyard" and IGraveyard.
    // TODO(hud): IRecipeWave and IYourTurn.
    if (view.toucher) Bind<kestrel::touch::IToucher>().ToValue(plat::Ref<kestrel::touch::IToucher>(view.toucher));
    // TODO(hud): IHud.
    if (view.overlay) Bind<IOverlay>().ToValue(plat::Ref<IOverlay>(view.overlay));
    // TODO(hud): IEffectOverlay, IResourceContainer, IXpContainer, IEnergyContainer.
    // TODO(dice): IDiceInfoContainer.
}

void LevelContext::BindMediators() {
    // TODO(hud): MonsterCounter, AutoPlayToggle, DiceContainer, SkillChargeIndicator.
    // TODO(dice): DiceView, FaceView.
    // TODO(views): GridView, TileView, MonsterView, TitanView.
    Mediation().Bind<ItemView>().To<ItemMediator>();
    Mediation().Bind<ObstacleView>().To<ObstacleMediator>();
    // TODO(hud): TreasureCollection, HealthBar, LocksView, DiceInfoButton, PauseButton, Overlay, OutlineView, YourTurn,
    // RewardPopulator, Hud.
    // TODO(tournaments): TournamentChallenge, with ITournamentScoreCounter to a singleton TournamentScoreCounter.
    // TODO(hud): LevelChallengeContainer.
}

void LevelContext::BindCommands() {
    // TODO(hud): AnimatedTextSignal to AnimatedTextCommand.
    // TODO(board): OccupantDamagedSignal to DamageOccupantCommand, SkillChargedSignal to SkillChargedCommand,
    // TargetSignal to TargetCommand. Until then the signals stand alone.
    Bind<AnimatedTextSignal>().ToSingleton();
    Bind<OccupantDamagedSignal>().ToSingleton();
    Bind<SkillChargedSignal>().ToSingleton();
    Bind<TargetSignal>().ToSingleton();
    Commands().Bind<RestartSignal>().To<RestartCommand>();
}

void LevelContext::BindSignals() {
    Bind<RollEndSignal>().ToSingleton();
    Bind<RollStartSignal>().ToSingleton();
    Bind<OccupantDestroyedSignal>().ToSingleton();
    Bind<OccupantCreatedSignal>().ToSingleton();
    Bind<LevelLoadedSignal>().ToSingleton();
    Bind<LevelReadySignal>().ToSingleton();
    Bind<LevelStartSignal>().ToSingleton();
    // The phase signals and their hub are bound with the phases.
    Bind<DiceLockedSignal>().ToSingleton();
    Bind<DamageSignal>().ToSingleton();
    Bind<OverlaySignal>().ToSingleton();
    Bind<TreasureSignal>().ToSingleton();
    Bind<LevelEndSignals>().ToSingleton();
    Bind<RecipeFullSignal>().ToSingleton();
    // TODO(roll): SkillExecutedSignal. TODO(dice): SymbolDistributionVisibilityChanged.
}

void LevelContext::BindBattleServices() {
    // TODO(board): IGridPulse to GridPulse.
    Bind<ICascader>().To<Cascader>().ToSingleton();
    // TODO(board): IMonsterAttacker to MonsterAttacker; the eager IGameCounter and IGameRecorder.
    Bind<OccupantOverrideList>().ToValue(std::make_shared<std::vector<OccupantOverride>>());
    Bind<OccupantReplaceGroupList>().ToValue(std::make_shared<std::vector<OccupantReplaceGroup>>());
    // TODO(board): the level's dice views' list by value.
    Bind<IBattleRules>().To<BattleRules>().ToSingleton();
    // TODO(hud): IFractureCreator to FractureCreator.
    // Every injection gets a new one.
    Bind<std::shared_ptr<Voronoi::FortuneVoronoi>>().ToProvider(
        [] { return std::make_shared<Voronoi::FortuneVoronoi>(); });
    // TODO(board): IOccupantCreator, IOccupantSorter. TODO(monsters): IRecipeCreator.
    Bind<IGridController>().To<GridController>().ToSingleton();
    // TODO(board): IHealer. TODO(roll): IGridTargeter, IHudTargeter, IDiceTargeter; the eager dice locker, lifter and
    // swayer; the dice examiner, interaction, highlighter and curse controller.
    // TODO(views): IOccupantMover to OccupantMover, a new one per injection.
    // TODO(board): IOutliner. TODO(step8): IHighlighter to a singleton Highlighter over the level's views.
    // TODO(phases): the list of phase start blockers; TODO(views): the stun particles named "StunParticles".
}

void LevelContext::BindDialogs() {
    dialogBinder.BindDialog<ILevelWinDialog, LevelWinDialog, LevelWinDialogMediator, LevelWinDialogProxy>(
        "Dialogs/LevelEnd/LevelWinDialog");
    dialogBinder.BindDialog<ILevelFailDialog, LevelFailDialog, LevelFailDialogMediator, LevelFailDialogProxy>(
        "Dialogs/LevelEnd/LevelFailDialog");
    // TODO(step9): IReviveDialog and ILevelFailHelpDialog from "Dialogs/LevelEnd".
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
    // TODO(tournaments): the tournament's start command, when the parameters name it.
    Commands().Bind<StartSignal>().To<LevelSceneStartCommand>();
    // TODO(roll): IDiceBuilder to the parameters' DiceBuilderType.
    // TODO(roll): MonkeyLevelEnder, and the special level types' enders with their features.
    Bind<ILevelEnder>().To<LevelEnder>().ToSingleton();
    Bind<ILevelEnder>().ToName("Default").To<LevelEnder>().ToSingleton();
    // TODO(monsters): ILooter to the parameters' LooterType.
    Bind<ILevelParameters>().ToValue(parameters);
    Bind<ILevelChallenge>().ToValue(parameters->Challenge());
    // TODO(dice): IDicePositioner to a new DefaultDicePositioner when the parameters carry none.
    if (plat::Ref<IDicePositioner> positioner = parameters->DicePositioner())
        Bind<IDicePositioner>().ToValue(positioner);
    if (plat::Ref<ILevelStrength> strength = parameters->GetLevelStrength()) Bind<ILevelStrength>().ToValue(strength);
    // TODO(roll): else ILevelStrength to a singleton LazyLevelStrength over the level's stat counter and dice.
    // TODO(roll): BatchSwipeRoller and MonkeyRoller, and the eager ISwipeRoller of the parameters' DiceRollerType.
    // TODO(roll): a time scale other than 1 sets the time changer's, fetched here so it exists from the start.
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

// Once "StartPromise" has settled: the selected level and its episode become the level's, and the level starts.
void LevelContext::Publish() {
    const auto& selected = GetInstance<IMetaRecorder>()->SelectedLevel();
    if (!selected) return;
    Bind<IEpisode>().ToValue(selected->episode);
    Bind<LevelMeta>().ToValue(selected->levelMeta);
    episode_->Resolve(selected->episode);
    GetInstance<StartSignal>()->Dispatch();
}

void LevelContext::OnDestroyed() {
    if (auto framerate = TryGetInstance<kestrel::performance::ITargetFramerate>()) framerate->ClearRequesters();
    AbstractSceneContext::OnDestroyed();
}

}  // namespace Harrowdel
