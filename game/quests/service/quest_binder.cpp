/*
 * Wires the quest system into the game context: which controller serves which quest type, and how
 * the one quest service is built. BindCrossContext is the entry point; it registers the
 * controllers first, then a factory for the service. The factory collects the service's
 * dependencies from the same injection binder when it is called, not while the bindings are made.
 * All bindings here are cross-context.
 */
#include "game/quests/service/quest_binder.h"

#include "framework/core/game_context.h"
#include "game/player/sync/player_loader.h"
#include "game/quests/journal/journal_service.h"
#include "game/quests/service/quest_controllers.h"
#include "game/quests/service/quest_service_impl.h"

namespace Harrowdel {

namespace {

template <class I, class T>
void BindSubQuestControllers(plat::InjectionBinder& binder) {
    binder.Bind<plat::Provider<I>>().ToValue(binder.template ProviderOf<I>()).CrossContext();
    binder.Bind<I>().template To<T>().CrossContext();
}

}  // namespace

// The chain reads in pairs: To names a controller and the For right after it the quest type it
// serves, so PatrolQuestController goes with PatrolQuest. A pair must stay together, since a To or
// For slipped in between would shift the matches. A new quest type needs its own pair here. One
// controller may serve several types: DefeatEnemyProgressQuestController is listed twice, for the
// monsters and for the traps quest.
void QuestBinder::BindControllers(kestrel::context::ExecutorBinding& binding, plat::InjectionBinder& binder) {
    binding.To<PatrolQuestController>()
        .For<PatrolQuest>()
        .To<FortuneTellerQuestController>()
        .For<FortuneTellerQuest>()
        .To<DailyLevelQuestController>()
        .For<DailyLevelQuest>()
        .To<TournamentQuestController>()
        .For<TournamentQuest>()
        .To<FacebookQuestController>()
        .For<FacebookQuest>()
        .To<FacebookVisitQuestController>()
        .For<FacebookVisitQuest>()
        .To<DiscordVisitQuestController>()
        .For<DiscordVisitQuest>()
        .To<CompleteEpisodeQuestController>()
        .For<CompleteEpisodeQuest>()
        .To<CompleteFirstLevelQuestController>()
        .For<CompleteFirstLevelQuest>()
        .To<CompleteHardEpisodeQuestController>()
        .For<CompleteHardEpisodeQuest>()
        .To<DefeatOccupantQuestController>()
        .For<DefeatOccupantQuest>()
        .To<DefeatOccupantSubQuestController>()
        .For<DefeatOccupantSubQuest>()
        .To<DefeatWithSkillsQuestController>()
        .For<DefeatWithSkillsQuest>()
        .To<CompleteLevelQuestController>()
        .For<CompleteLevelQuest>()
        .To<PlayWithDiceQuestController>()
        .For<PlayWithDiceQuest>()
        .To<PlayWithDiceSubQuestController>()
        .For<PlayWithDiceSubQuest>()
        .To<UseSkillsQuestController>()
        .For<UseSkillsQuest>()
        .To<EvolveDiceQuestController>()
        .For<EvolveDiceQuest>()
        .To<EvolveDiceToRankQuestController>()
        .For<EvolveDiceToRankQuest>()
        .To<LevelUpDiceQuestController>()
        .For<LevelUpDiceQuest>()
        .To<LevelUpDiceToLevelQuestController>()
        .For<LevelUpDiceToLevelQuest>()
        .To<PlayerLevelQuestController>()
        .For<PlayerLevelQuest>()
        .To<WinTournamentQuestController>()
        .For<WinTournamentQuest>()
        .To<PlayEventLevelQuestController>()
        .For<PlayEventLevelQuest>()
        .To<RecurringEventQuestController>()
        .For<RecurringEventQuest>()
        .To<ProgressEventQuestController>()
        .For<ProgressEventQuest>()
        .To<TournamentTierQuestController>()
        .For<TournamentTierQuest>()
        .To<DefeatEnemyProgressQuestController>()
        .For<DefeatMonstersProgressQuest>()
        .To<DefeatEnemyProgressQuestController>()
        .For<DefeatTrapsProgressQuest>()
        .To<InviteFriendsQuestController>()
        .For<InviteFriendsQuest>()
        .To<JoinGuildQuestController>()
        .For<JoinGuildQuest>()
        .To<DailyTitanQuestController>()
        .For<DailyTitanQuest>()
        .To<TitanTierQuestController>()
        .For<TitanTierQuest>()
        .To<CompleteUniqueLevelQuestController>()
        .For<CompleteUniqueLevelQuest>()
        .To<CompleteSideMissionQuestController>()
        .For<CompleteSideMissionQuest>()
        .To<UseSkillUniqueQuestController>()
        .For<UseSkillUniqueQuest>()
        .To<CollectAllDiceQuestController>()
        .For<CollectAllDiceQuest>()
        .To<UniqueDiceProgressQuestController>()
        .For<UniqueDiceProgressQuest>()
        .To<ClaimOthersQuestController>()
        .For<ClaimOthersQuest>()
        .To<PlayWithSisterQuestController>()
        .For<PlayWithSisterQuest>()
        .To<PlaySideMissionLevelQuestController>()
        .For<PlaySideMissionLevelQuest>()
        .To<SistersEmpowermentQuestController>()
        .For<SistersEmpowermentQuest>();
    // These two sub-quest controllers are in the chain above as well, by quest type; here they can
    // also be had by interface, without a quest to look them up.
    BindSubQuestControllers<IDefeatOccupantSubQuestController, DefeatOccupantSubQuestController>(binder);
    BindSubQuestControllers<IPlayWithDiceSubQuestController, PlayWithDiceSubQuestController>(binder);
}

// The factory below captures the context by reference, so the context has to outlive the binding.
void QuestBinder::BindCrossContext(kestrel::context::GameContext& context) {
    BindControllers(context.BindExecutor<IQuestController, IQuest>(true).CrossContext(), context.Injection());

    // ToSingleton makes all users share one service, and with it the events that screens such as
    // the menu widget subscribe to.
    context.Bind<IQuestService>()
        .ToProvider([&context]() -> plat::Ref<IQuestService> {
            auto& binder = context.Injection();
            // Settings, feature, server time and player are passed as promises, so the service can
            // be built before they have loaded; users wait for its Ready, as the menu widget does.
            // Analytics and the countdown are fetched with TryGetInstance, which marks them as
            // optional, while the GetInstance ones are required.
            auto service = plat::New<QuestService>(
                binder.GetInstance<QuestControllerProvider>(),
                binder.GetInstance<plat::Promise<plat::Ref<IMetaSettings>>>(),
                binder.GetInstance<plat::Promise<plat::Ref<IQuestFeature>>>(),
                binder.GetInstance<plat::Promise<plat::Ref<kestrel::network::IServerTime>>>(),
                binder.GetInstance<SyncablePlayerPromise>(), binder.TryGetInstance<kestrel::analytics::IAnalytics>(),
                binder.TryGetInstance<kestrel::util::ICountdownService>());
            // A claimed step's story pages reach the journal at once.
            service->UseJournal(binder.TryGetInstance<IJournalService>());
            // The journal and event services are handed over after construction but before the
            // service is returned, so no user gets it without this step done.
            service->UseEvents(binder.TryGetInstance<ISpecialEventService>(),
                               binder.TryGetInstance<IRecurringEventService>());
            return service;
        })
        .ToSingleton()
        .CrossContext();
}

}  // namespace Harrowdel
