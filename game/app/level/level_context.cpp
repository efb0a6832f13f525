#include "game/app/level/level_context.h"
#include "game/timed/events/event_features.h"

#include <fmt/format.h>

#include "framework/core/log.h"
#include "framework/core/timer_service.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/music_settings.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/toucher.h"
#include "framework/io/resource_manager.h"
#include "framework/util/random.h"
#include "game/app/bind_keys.h"
#include "game/app/level/end_of_level_issue_listener.h"
#include "game/app/level/level_activity_sources.h"
#include "game/app/level/level_ender.h"
#include "game/app/level/level_start.h"
#include "game/app/level/level_strategies.h"
#include "game/app/scene_extensions.h"
#include "game/data/in_game_settings.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/data/tile_occupant_settings.h"
#include "game/dialogs/overlay.h"
#include "game/dice/dice_info.h"
#include "game/dice/dice_signals.h"
#include "game/effects/effect_target.h"
#include "game/effects/voronoi.h"
#include "game/highlight/highlight_cameras.h"
#include "game/highlight/highlighter.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/cascader.h"
#include "game/level/board/damage_occupant_command.h"
#include "game/level/board/dice/auto_play.h"
#include "game/level/board/dice/level_dice_bindings.h"
#include "game/level/board/dice/stat_counter.h"
#include "game/level/board/game_recorder.h"
#include "game/level/board/grid_controller.h"
#include "game/level/board/grid_pulse.h"
#include "game/level/board/healer.h"
#include "game/level/board/level_challenges.h"
#include "game/level/board/level_creator.h"
#include "game/level/board/monster_attacker.h"
#include "game/level/board/occupant_creator.h"
#include "game/level/board/target_commands.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_overrides.h"
#include "game/level/core/targeting.h"
#include "game/level/core/time_scale.h"
#include "game/level/dialogs/default_dice_positioner.h"
#include "game/level/dialogs/dice_positioners.h"
#include "game/level/dialogs/level_dialog_bindings.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/monsters/monster_bindings.h"
#include "game/level/phases/phase_bindings.h"
#include "game/level/skills/skill_bindings.h"
#include "game/level/views/grid_view.h"
#include "game/level/views/grid_view_mediator.h"
#include "game/level/views/hud/dice_container.h"
#include "game/level/views/hud/hud_bindings.h"
#include "game/level/views/hud/hud_root.h"
#include "game/level/views/hud/ingredient.h"
#include "game/level/views/hud/level_challenge_container.h"
#include "game/level/views/hud/locks_view.h"
#include "game/level/views/hud/player_health_bar.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/level/views/hud/reward_populator.h"
#include "game/level/views/hud/treasure_collection.h"
#include "game/level/views/hud/xp_container.h"
#include "game/level/views/hud/your_turn.h"
#include "game/level/views/monster_counter.h"
#include "game/level/views/monster_view.h"
#include "game/level/views/tile_occupant_view.h"
#include "game/meta/dice/info/dice_info_view.h"
#include "game/meta/hud/energy_bar.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/popdown/pop_down_text.h"
#include "game/quests/level/ingame_quests.h"
#include "game/quests/service/quest_binder.h"
#include "game/timed/daily/daily_level_service.h"
#include "game/titans/titan_view.h"
#include "game/tutorials/level/level_tutorials.h"
#include "game/tutorials/tutorial.h"
#include "platform/core/reflect.h"
#include "platform/host/host.h"
#include "platform/render/renderer.h"

namespace Harrowdel {

PLAT_REGISTER(LevelContextView, AbstractContextView, executionOrder, gridCamera, diceCamera, graveyard, texts,
              dicePlane, highlighterDim, locksView, diceInfoButton, diceFaces, recipeWave, healthBar, gridView,
              diceContainer, yourTurn, toucher, pauseButton, hud, overlay, effectOverlay, resourceContainer,
              xpContainer, treasureCollection, popDownText, outlineSettings, energyContainer);

namespace {
template <class C>
plat::Ref<C> CameraAs(const plat::Ref<plat::Camera>& camera) {
    return plat::Cast<C>(camera);
}
}  // namespace

plat::Ref<kestrel::context::SceneContext> LevelContextView::CreateContext() {
    ++Debugging::EndOfLevelIssueTracker::LevelContextVisits;
    return plat::New<LevelContext>(plat::Ref<kestrel::context::GameContextView>(this));
}

void LevelContext::DoMapBindings() {
    auto& view = dynamic_cast<LevelContextView&>(*ContextView());
    Bind<Debugging::IEndOfLevelIssueTracker>().To<Debugging::EndOfLevelIssueTracker>().ToSingleton();
    // Eager: the trail starts with the level line and hears the level from its first signal on.
    BindEagerSingleton<EndOfLevelIssueListener, EndOfLevelIssueListener>();
    Bind<LevelDiceList>().ToValue(dice_);
    // The in-level controllers of the quests counted as the level plays.
    QuestBinder::BindLevelSpecific(*this);
    AbstractSceneContext::DoMapBindings();
    Bind<LevelCreator>().ToSingleton();
    BindFound<kestrel::timer::ITimerService, kestrel::timer::TimerService>();
    BindCameras(view);
    // The HUD's views, the targeting over the cameras and the dice plane, the floating texts and the mediators.
    BindHud(*this, HudViews{.healthBar = view.healthBar,
                            .locksView = view.locksView,
                            .diceContainer = view.diceContainer,
                            .yourTurn = view.yourTurn,
                            .hud = view.hud,
                            .pauseButton = view.pauseButton,
                            .diceInfoButton = view.diceInfoButton,
                            .recipeWave = view.recipeWave,
                            .treasureCollection = view.treasureCollection,
                            .effectOverlay = view.effectOverlay,
                            .animatedTexts = view.texts,
                            .dicePlane = view.dicePlane,
                            .resourceContainer = view.resourceContainer,
                            .xpContainer = view.xpContainer});
    BindViews(view);
    BindMediators();
    BindCommands();
    BindSignals();
    BindBattleServices();
    // The challenge's executor is made in the strategies below (CreateLevelChallenger).
    // Starts those controllers once the quest service is ready, and keeps them for the level's lifetime.
    BindEagerSingleton<IIngameQuestService, IngameQuestService>();
    // No in-level tutorial claims the back button. The tutorial executors, their provider and the tutorial
    // runner; the result forcer is bound with the dice.
    Bind<ITutorialState>().To<DummyTutorialState>().ToSingleton();
    BindLevelTutorials(Injection());
    // The monster skills, recipes and loot with their executor providers, the looter and the recipe creator; the
    // player skills' provider.
    BindLevelMonsters(*this);
    BindLevelSkills(*this);
    // The combo executors are bound with the phases.
    if (view.outlineSettings) Bind<IOutlineSettings>().ToValue(plat::Ref<IOutlineSettings>(view.outlineSettings));
    // The dice: targeters, builder, locker, lifter, swayer, examiner, interaction, highlighter, the rollers and the
    // time changer.
    BindLevelDice(*this);
    if (view.executionOrder)
        BindPhases(*this, view.executionOrder);
    else
        kestrel::debug::Log::Error("[LevelContext] The level scene names no execution order: no turn will run.");
    // The resource displays, their mediators and the shared resource container are bound with the HUD.
    // A time scale other than 1 is the time changer's from the start, so it is made here, once it is bound.
    float timeScale = GetInstance<IMetaRecorder>()->LevelParameters()->TimeScale();
    if (timeScale != 1.0f) GetInstance<ITimeChanger>()->SetTimeScale(timeScale);
    // The level's music, chosen when the level starts: its kind, the player's mode and its episode's own music.
    Bind<std::shared_ptr<kestrel::audio::Music>>().ToProvider([this] { return ChooseLevelMusic(); });
    BindLevelDialogs(dialogBinder);
    Bind<IDiceInfoDependencies>().To<DiceInfoLevelDependencies>().ToSingleton();
    BindEpisode();
    // Today's weekday and progress, for the level's start.
    Bind<IDailyLevelStatus>()
        .ToProvider([this] {
            return plat::New<DailyLevelStatus>(GetInstance<SyncablePlayerPromise>(),
                                               GetInstance<DailyLevelFeaturePromise>(),
                                               GetInstance<ServerTimePromise>());
        })
        .ToSingleton();
    // What the start of a timed level names in its started event.
    Bind<IDailyLevelActivity>()
        .ToProvider([this] { return plat::New<DailyLevelActivity>(GetInstance<IDailyLevelStatus>()); })
        .ToSingleton();
    Bind<ISpecialEventActivity>()
        .ToProvider([this] { return plat::New<SpecialEventActivity>(TryGetInstance<ISpecialEventService>()); })
        .ToSingleton();
    Bind<IRecurringEventActivity>()
        .ToProvider([this] { return plat::New<RecurringEventActivity>(TryGetInstance<IRecurringEventService>()); })
        .ToSingleton();
    Bind<ISideMissionActivity>()
        .ToProvider([this] {
            return plat::New<SideMissionActivity>(TryGetInstance<SideMissions::ISideMissionsService>(),
                                                  TryGetInstance<kestrel::sync::ISyncable<Player>>());
        })
        .ToSingleton();
    BindStrategies();
    RunSceneExtensions("Main", *this, dialogBinder);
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
    // The HUD's own views are bound with the HUD.
    if (view.highlighterDim)
        Bind<HighlighterDim>().ToValue(plat::Ref<HighlighterDim>(view.highlighterDim)).ToName("HighlighterDim");
    if (view.popDownText) Bind<IPopDownText>().ToValue(plat::Ref<IPopDownText>(view.popDownText));
    if (view.gridView) Bind<IGridView>().ToValue(plat::Ref<IGridView>(view.gridView));
    if (view.graveyard) {
        Bind<plat::GameObject>()
            .ToValue(plat::Ref<plat::GameObject>(&view.graveyard->GameObject()))
            .ToName("~Graveyard");
        Bind<IGraveyard>().ToValue(plat::Ref<IGraveyard>(view.graveyard));
    }
    if (view.toucher) Bind<kestrel::touch::IToucher>().ToValue(plat::Ref<kestrel::touch::IToucher>(view.toucher));
    if (view.overlay) Bind<IOverlay>().ToValue(plat::Ref<IOverlay>(view.overlay));
    // IResourceContainer and IXpContainer are bound with the HUD; an energy bar only where the scene has one.
    if (view.energyContainer) {
        Bind<IEnergyContainer>().ToValue(plat::Ref<IEnergyContainer>(view.energyContainer));
        Mediation().Bind<EnergyContainer>().To<EnergyContainerMediator>();
    }
    if (view.diceFaces) Bind<IDiceInfoContainer>().ToValue(plat::Ref<IDiceInfoContainer>(view.diceFaces));
}

void LevelContext::BindMediators() {
    // The HUD's mediators are mapped with the HUD.
    Mediation().Bind<MonsterCounter>().To<MonsterCounterMediator>();
    // Dice, faces, tiles, the overlay and the resource counters have no mediators: each holds its own state, and the
    // view framework injects each of them itself when it wakes, which is all their mediators would do.
    Mediation().Bind<GridView>().To<GridViewMediator>();
    Mediation().Bind<MonsterView>().To<MonsterViewMediator>();
    Mediation().Bind<TitanView>().To<TitanMediator>();
    Mediation().Bind<ItemView>().To<ItemMediator>();
    Mediation().Bind<ObstacleView>().To<ObstacleMediator>();
    Mediation().Bind<RewardPopulator>().To<RewardPopulatorMediator>();
    // A tournament leg's piece (TournamentChallenge) and its score counter come with the tournament's ender.
    Mediation().Bind<LevelChallengeContainer>().To<LevelChallengeContainerMediator>();
}

void LevelContext::BindCommands() {
    // The animated texts' command is mapped with the HUD.
    Commands().Bind<OccupantDamagedSignal>().To<DamageOccupantCommand>();
    Commands().Bind<SkillChargedSignal>().To<SkillChargedCommand>();
    Commands().Bind<TargetSignal>().To<TargetCommand>();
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
    Bind<DiceShardsChangedSignal>().ToSingleton();
}

void LevelContext::BindBattleServices() {
    Bind<IGridPulse>().To<GridPulse>().ToSingleton();
    // Eager: it listens for the occupants' arrivals and departures from the first one on.
    BindEagerSingleton<ICascader, Cascader>();
    Bind<IMonsterAttacker>().To<MonsterAttacker>().ToSingleton();
    BindEagerSingleton<IGameCounter, GameCounter>();
    BindEagerSingleton<IGameRecorder, GameRecorder>();
    Bind<OccupantOverrideList>().ToValue(std::make_shared<std::vector<OccupantOverride>>());
    Bind<OccupantReplaceGroupList>().ToValue(std::make_shared<std::vector<OccupantReplaceGroup>>());
    // The level's dice views, in the order of the team; the dice builder fills it.
    Bind<LevelDiceViews>().ToValue(std::make_shared<std::vector<plat::Ref<IDiceView>>>());
    Bind<IBattleRules>().To<BattleRules>().ToSingleton();
    // The level's chance comes from the play generator, which each level start seeds; the rest of the game keeps
    // drawing from the global one.
    Bind<kestrel::util::IRandomizer>().To<kestrel::util::PlayRandomizer>().ToSingleton();
    // The fracture creator is bound with the HUD.
    // Every injection gets a new one.
    Bind<std::shared_ptr<Voronoi::FortuneVoronoi>>().ToProvider(
        [] { return std::make_shared<Voronoi::FortuneVoronoi>(); });
    Bind<IOccupantCreator>().To<OccupantCreator>().ToSingleton();
    Bind<IOccupantSorter>().To<OccupantSorter>().ToSingleton();
    Bind<IGridController>().To<GridController>().ToSingleton();
    Bind<IHealer>().To<Healer>().ToSingleton();
    // The targeters and the dice services, the curse controller among them, are bound with the dice. Every occupant
    // view owns its own mover (ITileOccupantView::Mover), so none is bound.
    Bind<IOutliner>().To<Outliner>().ToSingleton();
    // The highlighter draws the highlighted views through the level's cameras, over the dim.
    // Injected here, since a provider's result is handed out as it is: the dim object comes with it.
    Bind<IHighlighter>()
        .ToProvider([this] { return Injection().Inject(plat::New<Highlighter>(GetInstance<Cameras>())); })
        .ToSingleton();
    // The phase start blockers are bound with the phases. The in-game settings' stun stars, one inactive copy each
    // for the level: the monster mediator puts a copy of each into every monster's stun containers.
    Bind<std::vector<plat::Ref<plat::GameObject>>>().ToValue(StunParticles()).ToName(BindKeys::StunParticles);
}

std::vector<plat::Ref<plat::GameObject>> LevelContext::StunParticles() {
    std::vector<plat::Ref<plat::GameObject>> particles;
    auto settings = TryGetInstance<IInGameSettings>();
    auto resources = TryGetInstance<kestrel::io::IResourceManager>();
    if (!settings || !resources) return particles;
    plat::Ref<plat::GameObject> holder = plat::GameObject::Create("~StunParticles");
    holder->SetActive(false);
    for (const auto& handle : settings->StunParticlesPrefabs()) {
        if (handle.Empty()) continue;
        kestrel::io::PrefabHandle<> loaded = resources->LoadPrefab(handle.Path());
        if (plat::Ref<plat::GameObject> copy = loaded.Get(true, &holder->Transform())) particles.push_back(copy);
    }
    return particles;
}

void LevelContext::BindEpisode() {
    episode_ = plat::MakePromise<plat::Ref<IEpisode>>();
    Bind<plat::Promise<plat::Ref<IEpisode>>>().ToValue(episode_);
    auto episode = episode_;
    BindProvider<IEpisode>([episode]() -> plat::Ref<IEpisode> {
        return episode->IsResolved() ? std::get<0>(episode->Result()) : plat::Ref<IEpisode>();
    });
}

namespace {

// The ordinary level's strategies. The dice builder, roller and looter of ordinary levels are those their areas bind.
const bool kOrdinaryStrategies = [] {
    RegisterLevelStrategy(LevelStrategyRole::StartCommand, "LevelSceneStartCommand", [](plat::Context& context) {
        context.Commands().Bind<StartSignal>().To<LevelSceneStartCommand>();
    });
    RegisterLevelStrategy(LevelStrategyRole::LevelEnder, "LevelEnder", [](plat::Context& context) {
        context.Injection().Bind<ILevelEnder>().To<LevelEnder>().ToSingleton();
    });
    RegisterLevelStrategy(LevelStrategyRole::LevelEnder, "MonkeyLevelEnder", [](plat::Context& context) {
        context.Injection().Bind<ILevelEnder>().To<MonkeyLevelEnder>().ToSingleton();
    });
    RegisterLevelStrategy(LevelStrategyRole::DiceBuilder, "DiceBuilder", [](plat::Context&) {});
    RegisterLevelStrategy(LevelStrategyRole::Looter, "Looter", [](plat::Context&) {});
    RegisterLevelStrategy(LevelStrategyRole::DiceRoller, "SwipeRollerWithAutoPlay", [](plat::Context&) {});
    // The auto-play roller alone: active from its making, it plays every turn; no roller of the player's is made.
    RegisterLevelStrategy(LevelStrategyRole::DiceRoller, "MonkeyRoller", [](plat::Context& context) {
        auto& game = dynamic_cast<kestrel::context::GameContext&>(context);
        game.UnbindEagerSingleton<SwipeRollerWithAutoPlay>();
        game.Injection().Unbind<ISwipeRollerWithAutoPlay>();
        game.BindEagerSingleton<MonkeyRoller>().Bind<ISwipeRoller>();
    });
    return true;
}();

}  // namespace

void LevelContext::BindStrategies() {
    plat::Ref<IMetaRecorder> recorder = GetInstance<IMetaRecorder>();
    plat::Ref<ILevelParameters> parameters = recorder->LevelParameters();
    Bind<plat::Color>().ToValue(parameters->TileColor()).ToName("Tile");
    // No special event plays here unless a special event's parameters bind theirs over this.
    Bind<plat::Provider<ISpecialEventFeature>>().ToValue(
        plat::Provider<ISpecialEventFeature>([]() -> plat::Ref<ISpecialEventFeature> { return {}; }));
    // The defaults were bound with their areas (the builder and roller with the dice, the looter with the
    // monsters); the parameters' own strategies are bound over them.
    const std::pair<LevelStrategyRole, std::string> strategies[] = {
        {LevelStrategyRole::StartCommand, parameters->StartCommandType()},
        {LevelStrategyRole::DiceBuilder, parameters->DiceBuilderType()},
        {LevelStrategyRole::LevelEnder, parameters->LevelEnderType()},
        {LevelStrategyRole::Looter, parameters->LooterType()},
        {LevelStrategyRole::DiceRoller, parameters->DiceRollerType()},
    };
    for (const auto& [role, name] : strategies) {
        if (BindLevelStrategy(role, name, *this)) continue;
        kestrel::debug::Log::Error(
            fmt::format("[LevelContext] No level strategy \"{}\": the ordinary one plays.", name));
        if (role == LevelStrategyRole::StartCommand)
            BindLevelStrategy(role, "LevelSceneStartCommand", *this);
        else if (role == LevelStrategyRole::LevelEnder)
            BindLevelStrategy(role, "LevelEnder", *this);
    }
    Bind<ILevelEnder>().ToName("Default").To<LevelEnder>().ToSingleton();
    Bind<ILevelParameters>().ToValue(parameters);
    Bind<ILevelChallenge>().ToValue(parameters->Challenge());
    plat::Ref<IDicePositioner> positioner = parameters->DicePositioner();
    if (!positioner) positioner = plat::Ref<IDicePositioner>(plat::New<DefaultDicePositioner>());
    Bind<IDicePositioner>().ToValue(positioner);
    if (plat::Ref<ILevelStrength> strength = parameters->GetLevelStrength()) {
        Bind<ILevelStrength>().ToValue(strength);
    } else {
        if (!Injection().HasBinding<IStatCounter>()) Bind<IStatCounter>().To<StatCounter>().ToSingleton();
        // Over the level's shared dice list, which the tray fills once the level has loaded.
        Bind<ILevelStrength>()
            .ToProvider([this] {
                return plat::New<LazyLevelStrength>(GetInstance<IMetaRecorder>(), GetInstance<IStatCounter>(),
                                                    GetInstance<LevelDiceViews>());
            })
            .ToSingleton();
    }
    parameters->InjectExtra(*this);
    plat::Ref<ILevelChallenger> challenger = CreateLevelChallenger(Injection(), parameters->Challenge());
    Bind<ILevelChallenger>().ToValue(challenger);
    Bind<IOccupantReplacer>().ToValue(plat::Ref<IOccupantReplacer>(challenger));
}

std::shared_ptr<kestrel::audio::Music> LevelContext::ChooseLevelMusic() {
    if (!Injection().HasBinding<std::shared_ptr<kestrel::audio::IMusicSettings>>()) return nullptr;
    auto settings = GetInstance<std::shared_ptr<kestrel::audio::IMusicSettings>>();
    const auto& selected = GetInstance<IMetaRecorder>()->SelectedLevel();
    if (!settings || !selected) return nullptr;
    auto player = TryGetInstance<kestrel::sync::ISyncable<Player>>();
    ProgressionMode mode = player && player->Data() ? player->Data()->progression.GetMode() : ProgressionMode::Normal;
    kestrel::audio::LevelMusicQuery query{selected->type, nullptr};
    if (selected->type == LevelType::Adventure && selected->episode && !selected->episode->Music().Empty()) {
        if (auto resources = TryGetInstance<kestrel::io::IRootResourceManager>()) {
            kestrel::io::MusicHandle handle = selected->episode->Music();
            query.episodeMusic = resources->Load(handle);
        }
    }
    return settings->GetLevelMusic(mode, query);
}

std::vector<Harrowdel::Dice> LevelContext::DiceInUse() {
    plat::Ref<IMetaRecorder> recorder = GetInstance<IMetaRecorder>();
    const std::vector<Harrowdel::Dice>& preset = recorder->LevelParameters()->Dice();
    if (!preset.empty()) {
        dice_->insert(dice_->end(), preset.begin(), preset.end());
        return *dice_;
    }
    // Without preset dice the player's selected team plays, placed by the parameters' positioner.
    auto player = TryGetInstance<kestrel::sync::ISyncable<Player>>();
    if (!player || !player->Data()) return *dice_;
    plat::Ref<IDicePositioner> positioner = recorder->LevelParameters()->DicePositioner();
    if (!positioner) positioner = plat::Ref<IDicePositioner>(plat::New<DefaultDicePositioner>());
    std::vector<std::shared_ptr<Harrowdel::Dice>> team;
    player->Data()->GetSelectedDice(*positioner, team);
    for (const auto& die : team)
        if (die) dice_->push_back(*die);
    return *dice_;
}

void LevelContext::DoLaunch() {
    AbstractSceneContext::DoLaunch();
    if (auto framerate = TryGetInstance<kestrel::performance::ITargetFramerate>()) framerate->ClearRequesters();
    if (auto overlay = TryGetInstance<ILoadingOverlay>()) overlay->Hide(plat::Ref<plat::Object>(this));
    // The level's art is up: the driver builds the programs that its beams, banners, dice and effects draw with
    // now, while the board falls in, rather than in the frame that first shows each.
    if (plat::Host::Exists()) {
        using plat::render::ShaderKind;
        plat::Host::Current().Renderer().PrepareDraws(
            {ShaderKind::Sprite, ShaderKind::Text, ShaderKind::Lit, ShaderKind::Line, ShaderKind::Ribbon});
    }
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
