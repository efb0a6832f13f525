// The quest service: the one owner of quest state. Features report progress to it by a quest's short id
// (Progress adds 1, SetProgress sets a value, ProgressSync adds 1 and saves at once); the quest screens read entries,
// claim and listen to its events. Nothing but Ready and GetDebugInfoOnReadyPromise may be used before Ready.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/quests/quest_model.h"
#include "platform/core/callback.h"
#include "platform/core/ordered_map.h"
#include "platform/core/promise.h"

namespace Harrowdel {

// The quests on offer under one base quest: the base itself, or the sub-quests offered through it.
struct ActiveQuestGroup {
    plat::Ref<IQuest> baseQuest;
    std::vector<plat::Ref<IQuest>> quests;
};
using ActiveQuests = std::vector<ActiveQuestGroup>;

// The action behind a quest's shortcut button.
using QuestLinkAction = std::function<plat::Ref<plat::Promise<>>()>;

class IQuestService {
  public:
    virtual ~IQuestService() = default;

    // One character per dependency: "+" resolved, "-" failed, "p" pending.
    virtual std::string GetDebugInfoOnReadyPromise() const = 0;
    // Brings progress quests up to date and renews the daily quests at the server day's change; true when anything
    // changed.
    virtual bool Refresh() = 0;
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    virtual bool SisterShardQuestsUnlocked() = 0;
    virtual QuestEntry CreateQuestEntry(const plat::Ref<IQuest>& baseQuest, const plat::Ref<IQuest>& subQuest) = 0;
    virtual bool CanClaim(const plat::Ref<IQuest>& quest) = 0;
    // Records the claim in the player record; false, and nothing changed, when the quest cannot be claimed.
    virtual bool Claim(const plat::Ref<IQuest>& quest) = 0;
    virtual std::vector<int> GetClaimedStoryPages() = 0;
    virtual int GetTotalStoryPageCount() = 0;
    // The step after the latest claimed one; empty once all are claimed.
    virtual QuestRewardGroupPtr GetNextStep(const plat::Ref<IQuest>& quest) = 0;
    virtual bool HasNextStep(const plat::Ref<IQuest>& quest) = 0;
    // Adds 1 to a quest on offer; nothing for a quest that is not.
    virtual void Progress(const std::string& questId) = 0;
    // Adds 1 and, when that stored something, saves the player record at once.
    virtual plat::Ref<plat::Promise<>> ProgressSync(const std::string& questId) = 0;
    // Sets (or with rel adds) the progress of a quest on offer; a value only moves forward (down for an inverted
    // quest). True when stored.
    virtual bool SetProgress(const std::string& questId, int progress, bool rel) = 0;
    virtual void GetActiveQuests(ActiveQuests& results) = 0;
    virtual int GetProgress(const std::string& questId) = 0;
    virtual std::string GetTitle(const plat::Ref<IQuest>& quest) = 0;
    virtual std::string GetDescription(const plat::Ref<IQuest>& quest) = 0;
    virtual void GetLinkToAction(const plat::Ref<IQuest>& quest, std::optional<std::string>& text,
                                 QuestLinkAction& action) = 0;
    // By id; a sub-quest id gives the sub-quest, with its parent set, when lookForSubQuest is set.
    virtual plat::Ref<IQuest> GetQuest(const std::string& id, bool lookForSubQuest) = 0;
    // The screen order, a strict weak order: true when a comes before b.
    virtual std::function<bool(const plat::Ref<IQuest>& a, const plat::Ref<IQuest>& b)> Comparer() = 0;
    // Progress over the current step's target, 0 to 1.
    virtual float GetFulfilled(const plat::Ref<IQuest>& quest) = 0;
    virtual bool HasClaimables() = 0;
    // The claimable quest groups on offer.
    virtual int ClaimableCount() = 0;
    virtual plat::Event<>& NewClaimables() = 0;
    virtual plat::Event<>& QuestsRefreshed() = 0;
    virtual plat::Event<const plat::Ref<IQuest>&>& QuestClaimed() = 0;
    virtual int GetVisualProgress(const plat::Ref<IQuest>& quest) = 0;
    virtual int GetVisualCount(const plat::Ref<IQuest>& quest) = 0;
    virtual float GetCompletionPercentage(const plat::Ref<IQuest>& quest, int current, int max) = 0;
    // The step or tier shown.
    virtual QuestRewardGroupPtr GetRewardGroup(const plat::Ref<IQuest>& quest) = 0;
    virtual ToasterViewHandle GetToaster(const plat::Ref<IQuest>& quest) = 0;
    // Whether the quest is done with: all steps claimed, or claimed today.
    virtual bool IsClaimed(const plat::Ref<IQuest>& quest) = 0;
    // Progress within the current step, 0 to 1.
    virtual float GetStepProgress(const plat::Ref<IQuest>& quest) = 0;
    // Runs the shortcut of a quest that is not claimable; empty without one.
    virtual plat::Ref<plat::Promise<>> ExecuteLinkToAction(const plat::Ref<IQuest>& quest) = 0;
    // Every quest of the list of all quests, in list order.
    virtual std::vector<plat::Ref<IQuest>> AllQuests() = 0;

    // The first quest of type Q that passes the filter (or the first of type Q without one); empty when none.
    template <class Q>
    plat::Ref<Q> GetQuest(const std::function<bool(const plat::Ref<Q>&)>& filter = {}) {
        for (auto& quest : AllQuests())
            if (auto typed = plat::Cast<Q>(quest); typed && (!filter || filter(typed))) return typed;
        return {};
    }
    template <class Q>
    std::vector<plat::Ref<Q>> GetQuests() {
        std::vector<plat::Ref<Q>> result;
        for (auto& quest : AllQuests())
            if (auto typed = plat::Cast<Q>(quest)) result.push_back(typed);
        return result;
    }
};

// The quest progress as it stood when the map was left (or a dialog opened), for the toasts of what moved since.
class IQuestProgressDelta {
  public:
    virtual ~IQuestProgressDelta() = default;
    // Progress key to the change since the snapshot; 0 for a key that is new. The same map on every call.
    virtual const plat::OrderedMap<std::string, int>& GetProgressDelta() = 0;
    virtual void TakeSnapshot() = 0;
};

// Starts the in-level quest controllers when a level starts; the level owns them for its lifetime.
class IIngameQuestService {
  public:
    virtual ~IIngameQuestService() = default;
};

// Refreshes quests on dice and player-level changes while the map is up.
class IQuestSniffer {
  public:
    virtual ~IQuestSniffer() = default;
};

}  // namespace Harrowdel
