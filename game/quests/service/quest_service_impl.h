// The quest service of the run (IQuestService). It keeps no quest state of its own: every change goes into the
// player record's quest state at once, and its callers save. Lookups and refreshes walk a fresh copy of the list of
// all quests, so that nothing they do can change the list under the walk.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "framework/backend/identity/server_time.h"
#include "framework/util/countdown.h"
#include "game/data/meta_settings.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "game/quests/journal/journal_service.h"
#include "game/quests/quest_controller.h"
#include "game/quests/quest_feature.h"
#include "game/quests/quest_service.h"
#include "game/timed/events/recurring_event_service.h"
#include "game/timed/events/special_event_service.h"
#include "platform/core/object.h"

namespace Harrowdel {

class QuestService : public plat::Object, public IQuestService {
  public:
    using SyncedPlayer = kestrel::sync::ISyncable<Player>;

    QuestService(QuestControllerProvider questProvider, plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettings,
                 plat::Ref<plat::Promise<plat::Ref<IQuestFeature>>> questFeature,
                 plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
                 plat::Ref<plat::Promise<plat::Ref<SyncedPlayer>>> player,
                 plat::Ref<kestrel::analytics::IAnalytics> analytics,
                 plat::Ref<kestrel::util::ICountdownService> countdownService);

    std::string GetDebugInfoOnReadyPromise() const override;
    bool Refresh() override;
    plat::Ref<plat::Promise<>> Ready() const override { return ready_; }
    // The journal that hears of the story pages of each claimed step; none where no journal runs.
    void UseJournal(plat::Ref<IJournalService> journal) { journal_ = std::move(journal); }
    // The event services whose quests join the list; their readiness joins the service's own. Called before anyone
    // waits for Ready.
    void UseEvents(plat::Ref<ISpecialEventService> specialEvents, plat::Ref<IRecurringEventService> recurringEvents);
    bool SisterShardQuestsUnlocked() override;
    QuestEntry CreateQuestEntry(const plat::Ref<IQuest>& baseQuest, const plat::Ref<IQuest>& subQuest) override;
    bool CanClaim(const plat::Ref<IQuest>& quest) override;
    bool Claim(const plat::Ref<IQuest>& quest) override;
    std::vector<int> GetClaimedStoryPages() override;
    int GetTotalStoryPageCount() override;
    QuestRewardGroupPtr GetNextStep(const plat::Ref<IQuest>& quest) override;
    bool HasNextStep(const plat::Ref<IQuest>& quest) override { return GetNextStep(quest) != nullptr; }
    void Progress(const std::string& questId) override { SetProgress(questId, 1, true); }
    plat::Ref<plat::Promise<>> ProgressSync(const std::string& questId) override;
    bool SetProgress(const std::string& questId, int progress, bool rel) override;
    void GetActiveQuests(ActiveQuests& results) override;
    int GetProgress(const std::string& questId) override;
    std::string GetTitle(const plat::Ref<IQuest>& quest) override;
    std::string GetDescription(const plat::Ref<IQuest>& quest) override;
    void GetLinkToAction(const plat::Ref<IQuest>& quest, std::optional<std::string>& text,
                         QuestLinkAction& action) override;
    plat::Ref<IQuest> GetQuest(const std::string& id, bool lookForSubQuest) override;
    std::function<bool(const plat::Ref<IQuest>&, const plat::Ref<IQuest>&)> Comparer() override;
    float GetFulfilled(const plat::Ref<IQuest>& quest) override;
    bool HasClaimables() override { return ClaimableCount() > 0; }
    int ClaimableCount() override;
    plat::Event<>& NewClaimables() override { return newClaimables_; }
    plat::Event<>& QuestsRefreshed() override { return questsRefreshed_; }
    plat::Event<const plat::Ref<IQuest>&>& QuestClaimed() override { return questClaimed_; }
    int GetVisualProgress(const plat::Ref<IQuest>& quest) override;
    int GetVisualCount(const plat::Ref<IQuest>& quest) override;
    float GetCompletionPercentage(const plat::Ref<IQuest>& quest, int current, int max) override;
    QuestRewardGroupPtr GetRewardGroup(const plat::Ref<IQuest>& quest) override;
    ToasterViewHandle GetToaster(const plat::Ref<IQuest>& quest) override;
    bool IsClaimed(const plat::Ref<IQuest>& quest) override;
    float GetStepProgress(const plat::Ref<IQuest>& quest) override;
    plat::Ref<plat::Promise<>> ExecuteLinkToAction(const plat::Ref<IQuest>& quest) override;
    std::vector<plat::Ref<IQuest>> AllQuests() override;

    // Whether quests are open to the player at all (the meta settings' QuestsLevel).
    bool QuestsUnlocked() const;

  private:
    PlayerQuests& Quests() const;
    plat::Ref<IQuestController> Controller(const plat::Ref<IQuest>& quest) const;
    bool IsOpen(const plat::Ref<IQuest>& quest);
    int ClaimedStepIndex(const IQuest& quest) const;
    QuestRewardGroupPtr GetClaimedStep(const plat::Ref<IQuest>& quest);
    QuestRewardGroupPtr GetQuestRewardGroup(const plat::Ref<IQuest>& quest);
    // Records the next step of a progress quest as its latest claimed one.
    void RecordProgressClaim(const IQuest& quest, const QuestRewardGroupPtr& step);

    bool RefreshProgressQuests(const std::vector<plat::Ref<IQuest>>& quests);
    bool FillConstantDailyQuests(const std::vector<plat::Ref<IQuest>>& quests);
    bool ResetClaimedDailyQuests(std::vector<plat::Ref<IQuest>>& collectedRandom);
    bool FillRandomDailyQuests(const std::vector<plat::Ref<IQuest>>& quests,
                               const std::vector<plat::Ref<IQuest>>& excluded);
    bool Draw(std::vector<plat::Ref<IQuest>>& candidates, int budget);
    void RemoveMissingQuests();
    void StartDayCountdown();
    void OnDayCountdown();
    // Forgets the progress and claims of an ended special event's quests.
    void OnSpecialEventEnded(const ISpecialEventFeature& specialEvent);

    QuestControllerProvider questProvider_;
    plat::Ref<IQuestFeature> questFeature_;
    plat::Ref<IQuest> sisterShardQuestRequirement_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<IMetaSettings> metaSettings_;
    plat::Ref<SyncedPlayer> player_;
    plat::Ref<kestrel::analytics::IAnalytics> analytics_;
    plat::Ref<kestrel::util::ICountdownService> countdownService_;
    plat::Ref<IJournalService> journal_;
    plat::Ref<ISpecialEventService> specialEvents_;
    plat::Ref<IRecurringEventService> recurringEvents_;
    // The event whose end the service listens for; an identity only compared, never read.
    const ISpecialEventFeature* listenedEvent_ = nullptr;
    plat::Event<> questsRefreshed_;
    plat::Event<> newClaimables_;
    plat::Event<const plat::Ref<IQuest>&> questClaimed_;
    std::vector<plat::Ref<plat::Promise<>>> dependencyPromises_;
    plat::Ref<plat::Promise<>> ready_;
    plat::Ref<kestrel::util::ICounter> questRefreshCounter_;
    mutable PlayerQuests noPlayer_;
};

// The screen order: claimable first, then the lower Order, then (when both quests compare by progress) the more
// fulfilled, then the lower inner order. Orders are compared, never subtracted, as progress quests stand at INT_MAX;
// the fulfilment step asks both quests, so that the order stays strict and weak.
class QuestComparer {
  public:
    explicit QuestComparer(plat::Ref<IQuestService> service) : service_(std::move(service)) {}
    bool operator()(const plat::Ref<IQuest>& a, const plat::Ref<IQuest>& b) const;

  private:
    plat::Ref<IQuestService> service_;
};

}  // namespace Harrowdel
