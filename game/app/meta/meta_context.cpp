#include "game/app/meta/meta_context.h"

#include "game/app/update/force_update_controller.h"

#include "framework/core/log.h"
#include "framework/engine/music.h"
#include "framework/engine/music_settings.h"
#include "framework/engine/target_framerate.h"
#include "game/app/flows/book.h"
#include "game/app/meta/daily_level_startup.h"
#include "game/app/meta/dialog_startup_event.h"
#include "game/app/meta/gacha_startup_events.h"
#include "game/app/meta/guild_startup_event.h"
#include "game/app/meta/meta_tutorial_bindings.h"
#include "game/app/meta/meta_ui.h"
#include "game/app/meta/offer_startup.h"
#include "game/app/meta/purchase_bindings.h"
#include "game/app/meta/purchase_startup_events.h"
#include "game/app/meta/reward_startup_events.h"
#include "game/app/meta/scene_startup_events.h"
#include "game/app/meta/service_startup_events.h"
#include "game/app/meta/toaster_startup.h"
#include "game/app/meta/tutorial_startup_event.h"
#include "game/app/meta/unlock_startup_events.h"
#include "game/app/scene_extensions.h"
#include "game/data/game_settings.h"
#include "game/data/live_feature_service.h"
#include "game/dialogs/overlay.h"
#include "game/guilds/screens/guild_screen_bindings.h"
#include "game/issues/end_of_level_issue_tracker.h"
#include "game/level/views/hud/reward_populator.h"
#include "game/meta/credits/credits_dialog.h"
#include "game/meta/dice/box/dice_box_bindings.h"
#include "game/meta/dice/info/dice_info_view.h"
#include "game/meta/fortune/fortune_teller.h"
#include "game/meta/hud/energy_bar.h"
#include "game/meta/hud/resource_bars.h"
#include "game/meta/invite/invite_promotion_dialog.h"
#include "game/meta/map/map_mediator.h"
#include "game/meta/map/map_view.h"
#include "game/meta/map/player_marker.h"
#include "game/meta/modes/hard_mode.h"
#include "game/meta/modes/map_mode_toggle.h"
#include "game/meta/prelevel/prelevel_bindings.h"
#include "game/quests/screens/quest_dialog.h"
#include "game/quests/screens/quest_sniffer.h"
#include "game/quests/screens/quest_toasts.h"
#include "game/quests/screens/quests_menu_ui.h"
#include "game/shop/currency/shop_bindings.h"
#include "game/shop/missing_resources_dialog.h"
#include "game/shop/offers/screens/offer_bindings.h"
#include "game/social/profile/profile_bindings.h"
#include "game/timed/bulletin/bulletin_board.h"
#include "game/timed/calendar/calendar_dialog.h"
#include "game/timed/daily/daily_level_service.h"
#include "game/timed/hub/events_hub.h"
#include "game/timed/live_events/live_event_bindings.h"
#include "game/timed/patrols/screens/patrol_menu.h"
#include "game/tournaments/level/tournament_level_choice.h"
#include "game/tournaments/screens/tournament_menu.h"
#include "game/tournaments/screens/tournament_screen_bindings.h"
#include "game/tournaments/screens/tournament_status_board.h"
#include "game/tournaments/service/friends_leaderboard.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(MetaContextView, AbstractContextView, mapSounds, credits);

plat::Ref<kestrel::context::SceneContext> MetaContextView::CreateContext() {
    ++Debugging::EndOfLevelIssueTracker::MetaContextVisits;
    return plat::New<MetaContext>(plat::Ref<kestrel::context::GameContextView>(this));
}

void MetaContext::DoMapBindings() {
    AbstractSceneContext::DoMapBindings();
    BindForcedUpdate(*this, dialogBinder);
    dialogBinder.BindDialog<IRateDialog, RateDialog, RateDialogMediator, RateDialogProxy>("Dialogs/Meta/RateDialog");
    Bind<plat::InjectionBinder>().ToValue(plat::Ref<plat::InjectionBinder>(&Injection()));
    BindFromHierarchy<IMetaUICanvas, MetaUICanvas>();
    Mediation().Bind<MetaUICanvas>().To<MetaUICanvasMediator>();
    BindBackground();
    // The dialogs' parent: without it a dialog made while the splash is still the active scene would be made in
    // the splash, and go with it when the start-up unloads the splash.
    BindFromHierarchy<IOverlay, Overlay>(nullptr, true);
    BindMap();
    BindPrelevel(*this, dialogBinder);
    BindResourceBars();
    BindGacha();
    BindHardCurrencyShop(*this, dialogBinder);
    BindOffers(*this);
    BindPurchaseDialogs(dialogBinder);
    BindFromHierarchy<IMainMenuContents, MainMenuContents>();
    // The dice signals the collection's screens dispatch, and the dice info dialog's meta services.
    Bind<DiceAvailabilitySignal>().ToSingleton();
    Bind<DiceLevelChangedSignal>().ToSingleton();
    Bind<DiceEvolutionChangedSignal>().ToSingleton();
    Bind<DiceShardsChangedSignal>().ToSingleton();
    Bind<DiceSignals>().ToSingleton();
    dialogBinder.BindDialog<IMissingResourcesDialog, MissingResourcesDialog, MissingResourcesDialogMediator,
                            MissingResourcesDialogProxy>("Dialogs/Shop/MissingResourcesDialog");
    Bind<IDiceInfoDependencies>().To<DiceInfoDependencies>().ToSingleton();
    // The dice box, its cards and badges, and the menu entry that opens it.
    BindDiceBox(*this, dialogBinder);
    BindMetaTutorials(*this);
    BindFortuneTeller();
    BindDailyLevels();
    BindQuests();
    BindJournal();
    BindCalendar();
    // Leaderboards among friends, built from their profiles.
    Bind<IFriendsLeaderboardService>()
        .ToProvider([this] { return plat::New<FriendsLeaderboardService>(GetInstance<ISocialService>()); })
        .ToSingleton();
    // The levels of a tournament's legs and their strength.
    Bind<ITournamentLevelPicker>()
        .ToProvider([this] { return plat::New<TournamentLevelPicker>(GetInstance<IEpisodeList>()); })
        .ToSingleton();
    Bind<ITournamentLevelBalancer>()
        .ToProvider([this] {
            return plat::New<TournamentLevelBalancer>(GetInstance<IStatCounter>(), GetInstance<ITournamentService>(),
                                                      GetInstance<ITournamentLevelPicker>());
        })
        .ToSingleton();
    // The tournament dialogs' status boards of the daily and the weekly part.
    Mediation().Bind<TournamentStatusBoard>().To<TournamentStatusMediator>();
    Mediation().Bind<SpanningTournamentStatusBoard>().To<SpanningTournamentMediator>();
    // The menu's tournament entry.
    BindFromHierarchy<ITournamentMenuUI, TournamentMenuUI>();
    Mediation().Bind<TournamentMenuUI>().To<TournamentMenuUIMediator>();
    BindPatrols();
    BindProfileScreens(*this, dialogBinder);
    BindGuildScreens(*this, dialogBinder);
    BindTournamentScreens(dialogBinder);
    BindShellDialogs();
    BindStartupEvents();
    RunSceneExtensions("Meta", *this, dialogBinder);
}

// The blurred picture of the episode in view, behind the map; the dim behind a dialog shows it too.
void MetaContext::BindBackground() {
    plat::Ref<MetaBackgroundCanvas> background;
    if (!BindFromHierarchy<IMetaBackgroundCanvas, MetaBackgroundCanvas>(&background) || !background) return;
    plat::Ref<IMetaBackgroundCanvas> shown(background);
    Bind<plat::Provider<IMetaBackgroundCanvas>>().ToValue(
        plat::Provider<IMetaBackgroundCanvas>([shown] { return shown; }));
}

void MetaContext::BindShellDialogs() {
    Mediation().Bind<OptionsButton>().To<OptionsButtonMediator>();
    Mediation().Bind<RewardPopulator>().To<RewardPopulatorMediator>();
    auto* view = dynamic_cast<MetaContextView*>(ContextView().Get());
    if (view && !view->credits.Path().empty()) {
        dialogBinder.BindDialog<ICreditsDialog, CreditsDialog, CreditsDialogMediator, CreditsDialogProxy>(
            view->credits);
    } else {
        dialogBinder.BindDialog<ICreditsDialog, CreditsDialog, CreditsDialogMediator, CreditsDialogProxy>(
            "Dialogs/Meta/CreditsDialog");
    }
    // The invitation's template comes with the dialogs record of the live features.
    if (auto dialogs = TryGetInstance<IDialogsFeature>(); dialogs && !dialogs->FBInvitePromo().Path().empty())
        dialogBinder.BindDialog<IFacebookInvitePromotionDialog, FacebookInvitePromotionDialog,
                                FacebookInvitePromotionDialogMediator, FacebookInvitePromotionDialogProxy>(
            dialogs->FBInvitePromo().Path());
}

// The resource bars over the map: the panel, its two counters by their names, and the experience bar.
void MetaContext::BindResourceBars() {
    plat::Ref<ResourceContainer> panel;
    BindFromHierarchy<IResourceContainer, ResourceContainer>(&panel);
    if (panel) {
        if (panel->gold)
            Bind<ISingleResource>().ToValue(plat::Ref<ISingleResource>(panel->gold)).ToName(ResourceType::Gold);
        if (panel->diamond)
            Bind<ISingleResource>().ToValue(plat::Ref<ISingleResource>(panel->diamond)).ToName(ResourceType::Diamond);
        if (panel->xpContainer) Bind<IXpContainer>().ToValue(plat::Ref<IXpContainer>(panel->xpContainer));
        ResourceContainer::SetBoundInstance(panel);
    }
    BindFromHierarchy<IEnergyContainer, EnergyContainer>();
    Mediation().Bind<EnergyContainer>().To<EnergyContainerMediator>();
    Mediation().Bind<ResourceContainer>().To<ResourceContainerMediator>();
    Mediation().Bind<XpContainer>().To<XpContainerMediator>();
}

// The reward calendar: the progress calendar, its dialog and its menu entry.
void MetaContext::BindCalendar() {
    Bind<ICalendarService>()
        .ToProvider([this] {
            return plat::New<ProgressCalendarService>(
                GetInstance<plat::Promise<plat::Ref<ICalendarFeature>>>(),
                GetInstance<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>(),
                GetInstance<plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>>(),
                GetInstance<IRewardService>(), GetInstance<IBoosterService>(),
                GetInstance<IPlayerModificationController>(), GetInstance<kestrel::util::ICountdownService>());
        })
        .ToSingleton();
    dialogBinder.BindDialog<ICalendarDialog, CalendarDialog, CalendarDialogMediator, CalendarDialogProxy>(
        "Dialogs/Meta/CalendarDialog");
    Mediation().Bind<CalendarButton>().To<CalendarButtonMediator>();
    // The bulletin board beside it in the menu.
    dialogBinder.BindDialog<IBulletinDialog, BulletinDialog, BulletinDialogMediator, BulletinDialogProxy>(
        "Dialogs/Bulletin/BulletinDialog");
    Mediation().Bind<BulletinMenuUI>().To<BulletinMenuUIMediator>();
}

// The patrol panels of the main menu and the dialog that pays a claimed patrol.
void MetaContext::BindPatrols() {
    dialogBinder
        .BindDialog<IPatrolRewardDialog, PatrolRewardDialog, PatrolRewardDialogMediator, PatrolRewardDialogProxy>(
            "Dialogs/Meta/PatrolRewardDialog");
    Mediation().Bind<PatrolMenuUI>().To<PatrolMenuUIMediator>();
}

// The quest screens: the dialog, the main menu's widget, the collector that pays their claims into the bars, and the
// toasts over the map.
void MetaContext::BindQuests() {
    Bind<IQuestRewardCollector>()
        .ToProvider([this] {
            return plat::New<QuestRewardCollector>(GetInstance<IPlayerModificationController>(),
                                                   TryGetInstance<IResourceContainer>());
        })
        .ToSingleton();
    dialogBinder.BindDialog<IQuestDialog, QuestDialog, QuestDialogMediator, QuestDialogProxy>(
        "Dialogs/Quests/QuestDialog");
    BindFromHierarchy<IQuestsMenuUI, QuestsMenuUI>();
    Mediation().Bind<QuestsMenuUI>().To<QuestsMenuUIMediator>();
    BindFromHierarchy<IToasterContainer, ToasterContainer>();
    Mediation().Bind<ToasterContainer>().To<ToasterContainerMediator>();
    // Refreshes the quests on the map's dice and level-ups, and toasts what moved once the dialogs have closed.
    BindEagerProvider<IQuestSniffer>([this] {
        return plat::New<MetaQuestSniffer>(GetInstance<DiceSignals>(), GetInstance<PlayerLevelSignal>(),
                                           GetInstance<IDialogStack>(), TryGetInstance<IToasterContainer>(),
                                           GetInstance<IQuestProgressDelta>(), GetInstance<IQuestService>(),
                                           GetInstance<kestrel::engine::IEngineLevelLoader>());
    });
}

// The world map, its sounds and marker, and the two toggles of its modes.
void MetaContext::BindFortuneTeller() {
    Bind<IRewardRandomizer>()
        .ToProvider([this] {
            auto record = GetInstance<kestrel::sync::ISyncable<Player>>();
            auto features = GetInstance<kestrel::livefeature::ILiveFeatureService>();
            return plat::New<RewardRandomizer>(std::shared_ptr<const IPlayerFacts>(record->Data()),
                                               features->Get<RewardSettings>(), features->Get<PlayerLevelsFeature>(),
                                               GetInstance<kestrel::util::IRandomizer>());
        })
        .ToSingleton();
    dialogBinder
        .BindDialog<IFortuneTellerDialog, FortuneTellerDialog, FortuneTellerDialogMediator, FortuneTellerDialogProxy>(
            "Dialogs/Meta/FortuneTellerDialog");
    Mediation().Bind<FortuneTellerButton>().To<FortuneTellerButtonMediator>();
}

// The daily levels of the scene, over the levels the player has completed.
void MetaContext::BindDailyLevels() {
    Bind<ICompletedLevelPicker>()
        .ToProvider([this] {
            return plat::New<CompletedLevelPicker>(GetInstance<IEpisodeList>(), GetInstance<SyncablePlayerPromise>());
        })
        .ToSingleton();
    Bind<IDailyLevelService>()
        .Bind<IDailyLevelStatus>()
        .ToProvider([this] {
            return plat::New<DailyLevelService>(
                GetInstance<kestrel::util::ICountdownService>(), GetInstance<ICompletedLevelPicker>(),
                GetInstance<IAvailableDice>(), GetInstance<SyncablePlayerPromise>(),
                GetInstance<DailyLevelFeaturePromise>(), GetInstance<ServerTimePromise>());
        })
        .ToSingleton();
    Bind<IDailyLevelBalancer>().To<DailyLevelBalancer>().ToSingleton();
    // Opens a live event's dialog once asked; nothing in this edition asks yet.
    BindLiveEventDispatcher(*this);
    dialogBinder.BindDialog<IDailyLevelDialog, DailyLevelDialog, DailyLevelDialogMediator, DailyLevelDialogProxy>(
        "Dialogs/Events/DailyLevelDialog");
    Mediation().Bind<EventsMenuUI>().To<EventsMenuUIMediator>();
    Bind<SideMissions::ISideMissionLevelBalancer>().To<SideMissions::SideMissionLevelBalancer>().ToSingleton();
    Mediation().Bind<AdventureMenuUI>().To<AdventureMenuUIMediator>();
}

void MetaContext::BindMap() {
    BindFromHierarchy<IMapView, MapView>();
    auto* view = dynamic_cast<MetaContextView*>(ContextView().Get());
    Bind<MapSounds>().ToValue(view ? view->mapSounds : MapSounds{});
    Bind<IMapSoundPlayer>().To<MapSoundPlayer>().ToSingleton();
    Bind<MapModeChangedSignal>().ToSingleton();
    // Dispatched as a pre-level dialog starts loading its level; the scene's sounds hear it.
    Bind<PreEnterLevelSignal>().ToSingleton();
    BindFromHierarchy<IHardModeToggle>("HardModeToggle");
    BindFromHierarchy<INormalModeToggle>("NormalModeToggle");
    Mediation().Bind<MapView>().To<MapMediator>();
    Mediation().Bind<PlayerMarker>().To<PlayerMarkerMediator>();
    Mediation().Bind<MapModeToggle>().To<MapModeToggleMediator>();
}

// The running order of the start-up is the order of these calls.
void MetaContext::BindStartupEvents() {
    Bind<TournamentRewardStartupSignal>().ToSingleton();
    startupBinder_.Install();
    startupBinder_.BindEvent<SocialStartup>(Injection().HasBinding<ISocialService>());
    startupBinder_.BindEvent<AnalyticsStartup>();
    startupBinder_.BindEvent<DialogStartup>();
    startupBinder_.BindEvent<ShardOfferStartup>();
    startupBinder_.BindEvent<EnsureFirstTimeFlow>();
    startupBinder_.BindEvent<FeatureUnlockStartup>();
    startupBinder_.BindEvent<SceneActivationStartup>();
    startupBinder_.BindEvent<SceneParamsStartup>();
    startupBinder_.BindEvent<ForceUpdateCheck>();
    startupBinder_.BindEvent<GachaRewardStartup>();
    startupBinder_.BindEvent<UnclaimedPurchasesStartup>();
    startupBinder_.BindEvent<DailyLevelStartup>();
    startupBinder_.BindEvent<MetaScrollStartup>();
    startupBinder_.BindEvent<MapAnimationStartup>();
    startupBinder_.BindEvent<VersionNoticeStartup>();
    startupBinder_.BindEvent<RatingStartup>();
    startupBinder_.BindEvent<TitanFightStartup>();
    startupBinder_.BindEvent<GuildStartup>();
    startupBinder_.BindEvent<QuestStartup>();
    startupBinder_.BindEvent<CalendarRewardStartup>();
    startupBinder_.BindEvent<TournamentRewardStartup>();
    startupBinder_.BindEvent<OfferStartup>();
    startupBinder_.BindEvent<JournalStartup>();
    // No Facebook invite promotion: the social network is switched off in this edition.
    startupBinder_.BindEvent<MetaTutorialStartup>();
    startupBinder_.BindEvent<NotificationsStartup>();
    startupBinder_.BindEvent<HudOn>();
    startupBinder_.BindEvent<ToasterStartup>();
}

void MetaContext::DoLaunch() {
    AbstractSceneContext::DoLaunch();
    // Frame-rate requests of the scene before are dropped; the map asks for its own during its animations.
    if (auto framerate = TryGetInstance<kestrel::performance::ITargetFramerate>()) framerate->ClearRequesters();
    PlayMetaMusic();
    // Back from a level: its layout and what only it used go.
    if (auto recorder = TryGetInstance<IMetaRecorder>()) {
        const auto& selected = recorder->SelectedLevel();
        if (selected && selected->levelMeta) {
            selected->levelMeta->Unload();
            if (auto resources = TryGetInstance<kestrel::io::IRootResourceManager>()) resources->UnloadUnused();
        }
    }
    sceneLauncher.Launch(true, plat::Callback<>(this, &MetaContext::RunStartup));
}

// The map's music of the mode in view: the hard map has its own.
void MetaContext::PlayMetaMusic() {
    auto music = TryGetInstance<kestrel::audio::IBackgroundMusic>();
    if (!music || !Injection().HasBinding<std::shared_ptr<kestrel::audio::IMusicSettings>>()) return;
    std::shared_ptr<kestrel::audio::IMusicSettings> settings =
        GetInstance<std::shared_ptr<kestrel::audio::IMusicSettings>>();
    auto player = TryGetInstance<kestrel::sync::ISyncable<Player>>();
    ProgressionMode mode = player && player->Data() ? player->Data()->progression.GetMode() : ProgressionMode::Normal;
    auto track = settings ? settings->GetMetaMusic(mode) : nullptr;
    if (!track) return;
    try {
        music->WaitAndPlay(track, 0.5f);
    } catch (const std::exception& e) {
        kestrel::debug::Log::Warning(std::string("[MetaContext] No map music: ") + e.what());
    }
}

void MetaContext::RunStartup() {
    kestrel::debug::Log::Info("[MetaContext] start-up");
    GetInstance<IMetaStartup>()->Execute();
}

}  // namespace Harrowdel
