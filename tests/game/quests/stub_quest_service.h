// A quest service over a fixed list of quests, for the quest screens: each quest with its stored progress, target,
// title and description; claimable once the progress reaches the target, claimed once claimed. It reads the stored
// progress from a player record when given one, so that the toasts can lower it for their questions.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/player/player.h"
#include "game/quests/quest_records.h"
#include "game/quests/quest_service.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel::testing {

// Answers IQuestService from a list of StubQuest entries and the progress stored in a Player. Most
// answers start with Find, which leads from a quest to its entry; claimedSteps then picks the
// current target, the Player's record gives the stored value, and claims, bars and steps are
// worked out from the two. Claim advances claimedSteps but leaves the progress alone, so one large
// value can pay for several steps in turn. A Player must be set before quests are added or asked
// about.
struct StubQuest {
    plat::Ref<Quest> quest;
    std::string key;  // the progress key
    std::string title;
    std::string description;
    // Needs at least one entry, since Target indexes up to size() - 1, and the targets are
    // expected to rise.
    std::vector<int> steps;  // the targets; one for a daily quest
    // Both the number of steps claimed and the index of the next one to claim.
    int claimedSteps = 0;
    std::optional<std::string> link;
};

// A daily quest of the given target that pays the rewards, with its bar.
inline plat::Ref<Quest> DailyQuestOf(bool constant, int target, std::vector<QuestReward> rewards) {
    // The flag picks only the class of the quest; either way it gets a single reward group.
    plat::Ref<Quest> quest;
    if (constant)
        quest = plat::New<FortuneTellerQuest>();
    else
        quest = plat::New<CompleteLevelQuest>();
    QuestRewardGroup group;
    group.count = target;
    group.rewards = std::move(rewards);
    quest->rewardGroups.push_back(group);
    return quest;
}

inline QuestReward RewardOf(RewardType type, int amount) {
    QuestReward reward;
    reward.rewardType = type;
    reward.amount = amount;
    return reward;
}

class StubQuestService : public plat::Object, public IQuestService {
  public:
    std::vector<StubQuest> quests;
    // Shared with the test and the code under test: a value written to this record changes the
    // answers here at once, as nothing is cached.
    std::shared_ptr<Player> player;  // where progress is stored, by key
    int claims = 0;
    int refreshes = 0;
    plat::Event<> newClaimables, refreshed;
    plat::Event<const plat::Ref<IQuest>&> claimed;

    // Compares by reference, not by key, and gives null for an empty or unknown quest. The pointer
    // leads into the vector, so it must not be kept across an Add.
    StubQuest* Find(const plat::Ref<IQuest>& quest) {
        for (StubQuest& stub : quests)
            if (quest && plat::Ref<IQuest>(stub.quest) == quest) return &stub;
        return nullptr;
    }
    // The returned reference is good only until the next Add, which may move the vector's
    // contents.
    StubQuest& Add(StubQuest stub, int progress) {
        // Done before the move below, after which stub.key can no longer be relied on.
        player->quests.Progress[stub.key] = progress;
        quests.push_back(std::move(stub));
        return quests.back();
    }
    // A key the record does not hold counts as 0, and asking does not insert it.
    int Stored(const StubQuest& stub) const {
        const int* value = player->quests.Progress.Get(stub.key);
        return value ? *value : 0;
    }
    // With steps {20, 40} the target is 20, then 40 after one claim, and it stays 40 after the
    // second: the index is held at the last step so that a finished quest can still be asked.
    int Target(const StubQuest& stub) const {
        std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(stub.claimedSteps), stub.steps.size() - 1);
        return stub.steps[step];
    }
    // The start of the current step: 0 before a claim, 20 after the first claim of {20, 40}.
    int Previous(const StubQuest& stub) const {
        return stub.claimedSteps > 0 ? stub.steps[static_cast<std::size_t>(stub.claimedSteps - 1)] : 0;
    }
    bool Done(const StubQuest& stub) const { return stub.claimedSteps >= static_cast<int>(stub.steps.size()); }

    std::string GetDebugInfoOnReadyPromise() const override { return "+++++"; }
    // Counts the call and reports no change; the refreshed event is left for a test to dispatch.
    bool Refresh() override {
        ++refreshes;
        return false;
    }
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
    bool SisterShardQuestsUnlocked() override { return true; }
    // The base quest is only passed along; the rest of the entry describes the sub-quest.
    QuestEntry CreateQuestEntry(const plat::Ref<IQuest>& baseQuest, const plat::Ref<IQuest>& subQuest) override {
        QuestEntry entry;
        entry.baseQuest = baseQuest;
        entry.subQuest = subQuest;
        entry.rewardGroup = GetRewardGroup(subQuest);
        entry.title = GetTitle(subQuest);
        entry.description = GetDescription(subQuest);
        entry.claimable = CanClaim(subQuest);
        entry.progress.progress = GetVisualProgress(subQuest);
        entry.progress.count = GetVisualCount(subQuest);
        entry.progress.fill = GetFulfilled(subQuest);
        if (StubQuest* stub = Find(subQuest)) entry.linkToAction = stub->link;
        return entry;
    }
    // With steps {20, 40} and 45 stored this holds for two claims, then Done ends it.
    bool CanClaim(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        return stub && !Done(*stub) && Stored(*stub) >= Target(*stub);
    }
    bool Claim(const plat::Ref<IQuest>& quest) override {
        if (!CanClaim(quest)) return false;
        StubQuest* stub = Find(quest);
        // Find cannot return null here, as CanClaim has just found the entry.
        ++stub->claimedSteps;
        // Uses the index of the step just claimed: the first claim of "pl" adds "pl-0", the second
        // "pl-1", and earlier entries stay in the list.
        player->quests.Claimed.push_back(stub->key + "-" + std::to_string(stub->claimedSteps - 1));
        ++claims;
        // Sent last, so that listeners already see the step claimed and the count raised.
        claimed.Dispatch(quest);
        return true;
    }
    std::vector<int> GetClaimedStoryPages() override { return {}; }
    int GetTotalStoryPageCount() override { return 0; }
    QuestRewardGroupPtr GetNextStep(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        // Null for an unknown quest as well as a finished one; the lookup comes first, so an empty
        // reference is not followed.
        return stub && !Done(*stub) ? quest->GetRewardGroup(stub->claimedSteps) : nullptr;
    }
    bool HasNextStep(const plat::Ref<IQuest>& quest) override { return GetNextStep(quest) != nullptr; }
    void Progress(const std::string&) override {}
    plat::Ref<plat::Promise<>> ProgressSync(const std::string&) override { return plat::ResolvedPromise(); }
    bool SetProgress(const std::string&, int, bool) override { return false; }
    // Each unfinished quest becomes its own group with itself as the single sub-quest, whether or
    // not it has progress.
    void GetActiveQuests(ActiveQuests& results) override {
        results.clear();
        for (StubQuest& stub : quests)
            if (!Done(stub)) results.push_back({stub.quest, {stub.quest}});
    }
    // Goes straight to the record by id, so it does not need the quest to be in the list.
    int GetProgress(const std::string& questId) override { return player->quests.GetProgress(questId); }
    std::string GetTitle(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        return stub ? stub->title : std::string();
    }
    std::string GetDescription(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        return stub ? stub->description : std::string();
    }
    void GetLinkToAction(const plat::Ref<IQuest>&, std::optional<std::string>&, QuestLinkAction&) override {}
    // Accepts the progress key, such as "ft/0", or the quest's own id. The first match in the
    // order of adding wins.
    plat::Ref<IQuest> GetQuest(const std::string& id, bool) override {
        for (StubQuest& stub : quests)
            if (stub.key == id || stub.quest->QuestId() == id) return stub.quest;
        return {};
    }
    // Claimable quests come first, then the lower order; ties give false both ways, as sorting
    // requires. The function holds this service's address and reads claimability at each
    // comparison, so the service must outlive it and progress must not change during a sort.
    std::function<bool(const plat::Ref<IQuest>&, const plat::Ref<IQuest>&)> Comparer() override {
        return [this](const plat::Ref<IQuest>& a, const plat::Ref<IQuest>& b) {
            bool ca = CanClaim(a), cb = CanClaim(b);
            if (ca != cb) return ca;
            return a->Order() < b->Order();
        };
    }
    // Measured from zero to the current target, not from the previous step: with {20, 40}, one
    // claim and 30 stored it gives 0.75, where GetStepProgress gives 0.5.
    float GetFulfilled(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        if (!stub) return 0.0f;
        return std::clamp(static_cast<float>(Stored(*stub)) / static_cast<float>(Target(*stub)), 0.0f, 1.0f);
    }
    bool HasClaimables() override { return ClaimableCount() > 0; }
    // Counts quests, not steps: one whose progress already covers two steps adds 1.
    int ClaimableCount() override {
        int count = 0;
        for (StubQuest& stub : quests)
            if (CanClaim(stub.quest)) ++count;
        return count;
    }
    plat::Event<>& NewClaimables() override { return newClaimables; }
    plat::Event<>& QuestsRefreshed() override { return refreshed; }
    plat::Event<const plat::Ref<IQuest>&>& QuestClaimed() override { return claimed; }
    // The raw stored value, not held at the target: 7 stored against 5 gives 7.
    int GetVisualProgress(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        return stub ? Stored(*stub) : 0;
    }
    int GetVisualCount(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        return stub ? Target(*stub) : 0;
    }
    float GetCompletionPercentage(const plat::Ref<IQuest>&, int current, int max) override {
        return max > 0 ? std::min(1.0f, static_cast<float>(current) / static_cast<float>(max)) : 0.0f;
    }
    // After the last claim this still returns the last group, whereas GetNextStep returns null.
    QuestRewardGroupPtr GetRewardGroup(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        if (!stub) return nullptr;
        return quest->GetRewardGroup(std::min(stub->claimedSteps, quest->RewardGroupsCount() - 1));
    }
    ToasterViewHandle GetToaster(const plat::Ref<IQuest>&) override {
        return ToasterViewHandle("templates/quests/toast_daily");
    }
    // A quest that is not in the list counts as claimed.
    bool IsClaimed(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        return !stub || Done(*stub);
    }
    // The share of the way from the previous target to the current one: with {20, 40}, one claim
    // and 30 stored, (30 - 20) / (40 - 20) = 0.5.
    float GetStepProgress(const plat::Ref<IQuest>& quest) override {
        StubQuest* stub = Find(quest);
        if (!stub) return 0.0f;
        if (Done(*stub)) return 1.0f;
        const float c = static_cast<float>(Previous(*stub));
        const float n = static_cast<float>(Target(*stub));
        // Two equal targets in a row would divide by zero, so such a step counts as full.
        return n > c ? (static_cast<float>(Stored(*stub)) - c) / (n - c) : 1.0f;
    }
    plat::Ref<plat::Promise<>> ExecuteLinkToAction(const plat::Ref<IQuest>&) override { return {}; }
    std::vector<plat::Ref<IQuest>> AllQuests() override {
        std::vector<plat::Ref<IQuest>> all;
        for (StubQuest& stub : quests) all.push_back(stub.quest);
        return all;
    }
};

}  // namespace Harrowdel::testing
