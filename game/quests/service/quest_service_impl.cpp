/*
 * Keeps the player's quest state: which quests are in progress, how far they are, which steps are
 * claimed, and which daily quests are offered on each server day. Lookups go through AllQuests,
 * which joins the configured quests with those of the running events, and per-quest rules come
 * from a controller obtained for the quest. Refresh recalculates progress quests, renews the
 * dailies when the server day changes, drops entries whose quest is gone and starts the countdown
 * to the next midnight. SetProgress and Claim change the same PlayerQuests record between
 * refreshes, and the display methods at the end derive titles, bars and toasters from it.
 */
#include "game/quests/service/quest_service_impl.h"

#include <algorithm>

#include "framework/backend/analytics/game_events.h"
#include "framework/core/promise_util.h"
#include "framework/util/random.h"
#include "game/timed/daily_level_markers.h"
#include "platform/core/log.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

namespace {

using kestrel::promise::PromiseUtil;

// Sub-quests count as daily here, so they are claimed through DailyClaimed and take their target
// from the stored reward group.
bool IsDaily(const plat::Ref<IQuest>& quest) {
    return plat::Cast<IDailyQuest>(quest) || plat::Cast<ISubQuest>(quest);
}

plat::Ref<IProgressQuest> AsProgress(const plat::Ref<IQuest>& quest) {
    return plat::Cast<IProgressQuest>(quest);
}

// Null and quests without progress steps give false, so callers may ask before they know the kind
// of quest.
bool IsInverted(const plat::Ref<IQuest>& quest) {
    auto progress = AsProgress(quest);
    return progress && progress->Inverted();
}

// An inverted quest counts down from one past its last step; its bars count the other way, the steps climbed from
// there, so that a reached target reads full.
int InvertedBase(const IQuest& quest) {
    // With three reward groups the base is 4: a stored 4 means no step climbed, a stored 1 means
    // three.
    return quest.RewardGroupsCount() + 1;
}

// progress / count clamped to 0 to 1; a target of 0 or less is reached by any progress.
float Fraction(int progress, int count) {
    // The branch also avoids a division by zero: progress 0 against count 0 gives 1, progress -1
    // against count 0 gives 0.
    if (count <= 0) return progress >= count ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(progress) / static_cast<float>(count), 0.0f, 1.0f);
}

}  // namespace

// Each dependency is stored by its own callback, in whatever order the promises resolve. Until
// then the matching member is null, which is why the methods below test these members before using
// them.
QuestService::QuestService(QuestControllerProvider questProvider,
                           plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettings,
                           plat::Ref<plat::Promise<plat::Ref<IQuestFeature>>> questFeature,
                           plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
                           plat::Ref<plat::Promise<plat::Ref<SyncedPlayer>>> player,
                           plat::Ref<kestrel::analytics::IAnalytics> analytics,
                           plat::Ref<kestrel::util::ICountdownService> countdownService)
    : questProvider_(std::move(questProvider)),
      analytics_(std::move(analytics)),
      countdownService_(std::move(countdownService)) {
    questFeature->Then(this, [this](const plat::Ref<IQuestFeature>& feature) { questFeature_ = feature; });
    serverTime->Then(this, [this](const plat::Ref<kestrel::network::IServerTime>& time) { serverTime_ = time; });
    player->Then(this, [this](const plat::Ref<SyncedPlayer>& synced) { player_ = synced; });
    metaSettings->Then(this, [this](const plat::Ref<IMetaSettings>& settings) { metaSettings_ = settings; });
    // The order of this list fixes the order of the characters in GetDebugInfoOnReadyPromise.
    dependencyPromises_ = {PromiseUtil::Done(questFeature), PromiseUtil::Done(serverTime), PromiseUtil::Done(player),
                           PromiseUtil::Done(metaSettings)};
    ready_ = plat::Ref<plat::Promise<>>(PromiseUtil::All(dependencyPromises_));
}

// Replaces ready_ with a promise that also waits for the event services. Whoever took the earlier
// promise does not wait for them, so this has to run before others start waiting. The special
// event's promise joins dependencyPromises_ too and so shows in the debug string; the recurring
// one does not.
void QuestService::UseEvents(plat::Ref<ISpecialEventService> specialEvents,
                             plat::Ref<IRecurringEventService> recurringEvents) {
    specialEvents_ = std::move(specialEvents);
    recurringEvents_ = std::move(recurringEvents);
    std::vector<plat::Ref<plat::Promise<>>> all = dependencyPromises_;
    if (specialEvents_) {
        dependencyPromises_.push_back(specialEvents_->Ready());
        all.push_back(specialEvents_->Ready());
    }
    // A missing recurring record fails this promise, and with it the start-up's wait, instead of holding it.
    if (recurringEvents_) all.push_back(recurringEvents_->Ready());
    ready_ = plat::Ref<plat::Promise<>>(PromiseUtil::All(all));
}

// One character per dependency, in list order: quest feature, server time, player, meta settings,
// then special events if set. "++p+" means that only the player is still pending.
std::string QuestService::GetDebugInfoOnReadyPromise() const {
    std::string info;
    for (const auto& promise : dependencyPromises_) {
        if (!promise)
            info += ' ';
        else if (promise->IsResolved())
            info += '+';
        else if (promise->IsFailed())
            info += '-';
        else
            info += 'p';
    }
    return info;
}

// Returns the live record, so writes through the reference change the player's state directly. The
// placeholder is shared and emptied again by each call made without a player, so a reference to it
// must not be relied on across calls.
PlayerQuests& QuestService::Quests() const {
    // Before the player is known every lookup sees an empty state, and nothing written to it is kept.
    if (!player_ || !player_->Data()) {
        noPlayer_ = PlayerQuests{};
        return noPlayer_;
    }
    return player_->Data()->quests;
}

// The level itself is enough: with a requirement of 20, a total of 19 is locked and 20 is
// unlocked. Missing settings or player data count as locked.
bool QuestService::QuestsUnlocked() const {
    if (!metaSettings_ || !player_ || !player_->Data()) return false;
    const ProgressRequirement& requirement = metaSettings_->QuestsLevel();
    return player_->Data()->progression.GetTotalProgress(requirement.mode) >= requirement.level;
}

plat::Ref<IQuestController> QuestService::Controller(const plat::Ref<IQuest>& quest) const {
    return quest ? questProvider_(quest) : nullptr;
}

// ---- The list and lookups.

std::vector<plat::Ref<IQuest>> QuestService::AllQuests() {
    std::vector<plat::Ref<IQuest>> all;
    if (!questFeature_) return all;
    const auto& configured = questFeature_->Quests();
    all.reserve(configured.size() + 4);
    for (const auto& quest : configured) all.emplace_back(quest);
    // The configured quests come first in the list, then those of the event. GetQuest takes the
    // first match, so a configured quest wins over an event quest with the same id.
    if (plat::Ref<ISpecialEventFeature> active = specialEvents_ ? specialEvents_->ActiveEvent() : nullptr) {
        std::vector<plat::Ref<IQuest>> eventQuests;
        active->GetQuests(eventQuests);
        all.insert(all.end(), eventQuests.begin(), eventQuests.end());
        // This method runs for every lookup, so the event last subscribed to is remembered;
        // without the test each call would add another listener to the same event.
        if (listenedEvent_ != active.Get()) {
            listenedEvent_ = active.Get();
            active->Ended().AddListener(this, &QuestService::OnSpecialEventEnded);
        }
    }
    // The completion quest joins the list only once the player has reached the level for daily
    // levels, so below that level lookups do not find it either.
    if (recurringEvents_ && metaSettings_ && player_ && player_->Data()) {
        const ProgressRequirement& requirement = metaSettings_->DailyLevelLevel();
        if (player_->Data()->progression.GetTotalProgress(requirement.mode) >= requirement.level)
            if (plat::Ref<IQuest> completion = recurringEvents_->CompletionQuest()) all.push_back(completion);
    }
    return all;
}

// Clears what the player holds for the quests of an ended event, so that no progress or claim of
// theirs is left behind.
void QuestService::OnSpecialEventEnded(const ISpecialEventFeature& specialEvent) {
    auto& event = const_cast<ISpecialEventFeature&>(specialEvent);
    event.Ended().RemoveListener(this, &QuestService::OnSpecialEventEnded);
    // Cleared only if it still points at this event: a newer event may have been subscribed to
    // already, and forgetting that one would subscribe to it twice.
    if (listenedEvent_ == &specialEvent) listenedEvent_ = nullptr;
    std::vector<plat::Ref<IQuest>> quests;
    event.GetQuests(quests);
    PlayerQuests& state = Quests();
    for (const auto& quest : quests) {
        // The key is taken before the progress entry is erased, since the daily claim below is
        // stored under the same full key. Claims of progress quests hold the plain id with a step,
        // hence the separate comparison by quest part.
        const std::string key = state.GetFullQuestId(quest->QuestId());
        state.Progress.erase(key);
        const std::string id = quest->QuestId();
        if (AsProgress(quest))
            std::erase_if(state.Claimed,
                          [&id](const std::string& entry) { return QuestIds::ClaimedQuestPart(entry) == id; });
        if (IsDaily(quest)) std::erase(state.DailyClaimed, key);
    }
}

// Finds the base quest by the base part of the id, then the sub-quest within it if asked. A
// sub-quest id that the parent does not know gives null rather than the parent. With
// lookForSubQuest false the result is the base quest even for a sub-quest id.
plat::Ref<IQuest> QuestService::GetQuest(const std::string& id, bool lookForSubQuest) {
    std::string baseId = QuestIds::BaseIdOf(id);
    plat::Ref<IQuest> parent;
    for (const auto& quest : AllQuests())
        if (quest->QuestId() == baseId) {
            parent = quest;
            break;
        }
    if (!parent) return {};
    if (lookForSubQuest && QuestIds::IsSubQuestId(id)) {
        plat::Ref<IQuest> sub = parent->GetQuest(QuestIds::SubIdOf(id));
        // The parent is set on every lookup, so a sub-quest obtained here can reach its base
        // quest.
        if (auto typed = plat::Cast<ISubQuest>(sub)) typed->SetParent(parent);
        return sub;
    }
    return parent;
}

// ---- Open and claimed.

bool QuestService::SisterShardQuestsUnlocked() {
    // The requirement is looked up until it is found and then kept. A null requirement counts as
    // claimed in IsClaimed, so it holds no quest back.
    if (!sisterShardQuestRequirement_ && questFeature_)
        sisterShardQuestRequirement_ = GetQuest(questFeature_->SisterShardQuestRequirement(), true);
    return IsClaimed(sisterShardQuestRequirement_);
}

// Null quests, and quests the provider has no controller for, count as closed.
bool QuestService::IsOpen(const plat::Ref<IQuest>& quest) {
    auto controller = Controller(quest);
    return controller && controller->IsOpen(SisterShardQuestsUnlocked());
}

// A progress quest counts as claimed when no step is left, not after its first claim; a daily one
// when it is in the day's claims. Null and other kinds of quest count as claimed, which keeps them
// out of the active list.
bool QuestService::IsClaimed(const plat::Ref<IQuest>& quest) {
    if (!quest) return true;
    if (AsProgress(quest)) return !HasNextStep(quest);
    if (IsDaily(quest)) return Quests().HasClaimedDaily(quest->QuestId());
    return true;
}

// Lists the open, unclaimed quests that have a progress entry, grouped under their base quest in
// the order of the progress keys. Two sub-quests of one base give one group holding both.
void QuestService::GetActiveQuests(ActiveQuests& results) {
    results.clear();
    if (!QuestsUnlocked()) return;
    // The keys are copied so that the lookups and controller calls below do not run while the map
    // is being walked.
    std::vector<std::string> keys;
    for (const auto& [key, value] : Quests().Progress) keys.push_back(key);
    for (const auto& key : keys) {
        plat::Ref<IQuest> quest = GetQuest(key, true);
        if (!quest || !IsOpen(quest) || IsClaimed(quest)) continue;
        plat::Ref<IQuest> parent = GetQuest(key, false);
        if (auto sub = plat::Cast<ISubQuest>(quest)) sub->SetParent(parent);
        auto group = std::find_if(results.begin(), results.end(),
                                  [&](const ActiveQuestGroup& g) { return g.baseQuest == parent; });
        // The iterator is taken again from insert, as growing the vector invalidates the old one.
        if (group == results.end()) group = results.insert(results.end(), ActiveQuestGroup{parent, {}});
        group->quests.push_back(quest);
    }
}

// ---- Steps.

int QuestService::ClaimedStepIndex(const IQuest& quest) const {
    std::string id = quest.QuestId();
    for (const auto& entry : Quests().Claimed)
        if (QuestIds::ClaimedQuestPart(entry) == id) return QuestIds::ClaimedStep(entry);
    // With no claim the index is -1, so that GetNextStep, which adds one, starts at step 0. After
    // step 0 is claimed it asks for step 1.
    return -1;
}

QuestRewardGroupPtr QuestService::GetClaimedStep(const plat::Ref<IQuest>& quest) {
    return quest ? quest->GetRewardGroup(ClaimedStepIndex(*quest)) : nullptr;
}

QuestRewardGroupPtr QuestService::GetNextStep(const plat::Ref<IQuest>& quest) {
    return quest ? quest->GetRewardGroup(ClaimedStepIndex(*quest) + 1) : nullptr;
}

// For daily quests the target is not the next step but the reward group whose index is held in the
// player's state, chosen when the quest was offered.
QuestRewardGroupPtr QuestService::GetQuestRewardGroup(const plat::Ref<IQuest>& quest) {
    return quest ? quest->GetRewardGroup(Quests().GetRewardGroupIndex(quest->QuestId())) : nullptr;
}

QuestRewardGroupPtr QuestService::GetRewardGroup(const plat::Ref<IQuest>& quest) {
    if (AsProgress(quest)) return GetNextStep(quest);
    return GetQuestRewardGroup(quest);
}

// ---- Claims.

bool QuestService::CanClaim(const plat::Ref<IQuest>& quest) {
    // An always claimable quest passes before any progress is looked at, so this order matters.
    if (!quest) return false;
    if (quest->AlwaysClaimable()) return true;
    if (AsProgress(quest)) {
        auto next = GetNextStep(quest);
        if (!next) return false;
        int progress = GetProgress(quest->QuestId());
        // Reaching the count is enough in both directions. With a count of 3, an ordinary quest is
        // claimable at 3 or more, an inverted one at 3 or less.
        return IsInverted(quest) ? next->Count() >= progress : progress >= next->Count();
    }
    if (IsDaily(quest)) {
        std::string id = quest->QuestId();
        auto found = GetQuest(id, true);
        if (!found) {
            plat::Log(plat::LogLevel::Error, "No quest found with id {0}", id);
            return false;
        }
        auto group = GetQuestRewardGroup(found);
        if (!group) {
            plat::Log(plat::LogLevel::Error, "No reward group found with for quest {0}", id);
            return false;
        }
        // Unlike a progress quest, a daily one can be claimed once: after that its id is among the
        // day's claims until the renewal empties them.
        return GetProgress(id) >= group->Count() && !Quests().HasClaimedDaily(id);
    }
    return false;
}

// Keeps a single entry per quest, the latest step: claiming step 1 replaces the entry for step 0.
// ClaimedStepIndex stops at the first match and depends on this. The step must not be null.
void QuestService::RecordProgressClaim(const IQuest& quest, const QuestRewardGroupPtr& step) {
    std::string id = quest.QuestId();
    auto& claimed = Quests().Claimed;
    claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                                 [&](const std::string& entry) { return QuestIds::ClaimedQuestPart(entry) == id; }),
                  claimed.end());
    claimed.push_back(QuestIds::ClaimedStepEntry(id, step->Index()));
}

// Claims one step per call; a progress quest that has passed several targets needs one call for
// each. The claim is written before the journal is refreshed and questClaimed_ is dispatched, so
// both see the new state.
bool QuestService::Claim(const plat::Ref<IQuest>& quest) {
    if (!CanClaim(quest)) return false;
    if (AsProgress(quest)) {
        RecordProgressClaim(*quest, GetNextStep(quest));
        if (journal_) {
            std::vector<int> pages = GetClaimedStoryPages();
            journal_->Refresh(pages, GetTotalStoryPageCount());
        }
    } else if (IsDaily(quest)) {
        // The progress entry stays for now; ResetClaimedDailyQuests removes it on the next server
        // day by this same key.
        Quests().DailyClaimed.push_back(Quests().GetFullQuestId(quest->QuestId()));
    }
    if (analytics_) analytics_->Get<Harrowdel::QuestClaimed>()->Send(quest->QuestId(), GetProgress(quest->QuestId()));
    questClaimed_.Dispatch(quest);
    return true;
}

std::vector<int> QuestService::GetClaimedStoryPages() {
    std::vector<int> pages;
    // Walks a copy of the claims, so the quest lookups cannot disturb the loop. Entries whose
    // quest or step no longer exists are passed over.
    std::vector<std::string> claimed = Quests().Claimed;
    for (const auto& entry : claimed) {
        auto quest = GetQuest(QuestIds::ClaimedQuestPart(entry), true);
        if (!quest) continue;
        auto group = quest->GetRewardGroup(QuestIds::ClaimedStep(entry));
        if (!group) continue;
        for (const auto& reward : group->Rewards())
            if (reward->RewardType() == RewardType::StoryPage) pages.push_back(reward->RewardDataInt());
    }
    return pages;
}

int QuestService::GetTotalStoryPageCount() {
    int count = 0;
    if (!questFeature_) return count;
    std::vector<QuestRewardGroupPtr> groups;
    // Only configured quests count towards the total, not those of events. A step with two story
    // pages adds two.
    for (const auto& quest : questFeature_->Quests()) {
        quest->GetRewardGroups(groups);
        for (const auto& group : groups)
            for (const auto& reward : group->Rewards())
                if (reward->RewardType() == RewardType::StoryPage) ++count;
    }
    return count;
}

// ---- Progress.

int QuestService::GetProgress(const std::string& questId) {
    DailyLevelEnderMarkers::QuestContextA = 1;
    return Quests().GetProgress(questId);
}

bool QuestService::SetProgress(const std::string& questId, int progress, bool rel) {
    // The marker is raised before each step, so the number left behind tells how far the call
    // came: 2 when quests are locked or the key is unknown, 9 when the value was no advance.
    auto& marker = DailyLevelEnderMarkers::QuestContextB;
    marker = 1;
    std::string key = Quests().GetFullQuestId(questId);
    marker = 2;
    // Progress can be set only on a quest that already has an entry; entries are created by
    // Refresh, not here.
    if (!QuestsUnlocked() || !Quests().Progress.contains(key)) return false;
    marker = 3;
    auto quest = GetQuest(key, true);
    marker = 4;
    auto controller = Controller(quest);
    marker = 5;
    // Has to be read before the new value is stored, or the change to claimable below could not be
    // noticed.
    bool wasClaimable = CanClaim(quest);
    marker = 6;
    int stored = Quests().Progress[key];
    // A relative amount is added first, so the controller adjusts the resulting total and not the
    // step.
    if (rel) progress += stored;
    marker = 7;
    if (controller) progress = controller->ModifyProgress(progress);
    marker = 8;
    marker = 9;
    // Only an advance is stored. From a stored 5, an ordinary quest accepts 6 but not 5 or 4,
    // while an inverted one accepts 4 but not 5 or 6.
    if (IsInverted(quest) ? progress >= stored : progress <= stored) return false;
    marker = 10;
    marker = 11;
    Quests().Progress[key] = progress;
    marker = 12;
    // Dispatched on the change only: with a target of 5, going from 4 to 5 announces the quest,
    // going on to 6 does not.
    if (!wasClaimable && CanClaim(quest)) {
        marker = 13;
        newClaimables_.Dispatch();
    }
    return true;
}

plat::Ref<plat::Promise<>> QuestService::ProgressSync(const std::string& questId) {
    // Saves only when the extra point was stored. SetProgress succeeds only with a known player,
    // so player_ is not null here.
    if (SetProgress(questId, 1, true)) return player_->SaveNow(nullptr);
    return plat::ResolvedPromise();
}

// ---- The refresh.

bool QuestService::RefreshProgressQuests(const std::vector<plat::Ref<IQuest>>& quests) {
    bool changed = false;
    bool newClaimable = false;
    auto& state = Quests();
    for (const auto& quest : quests) {
        auto progressQuest = AsProgress(quest);
        if (!progressQuest) continue;
        std::string id = quest->QuestId();
        // Taken before anything is recalculated, to be compared with the state at the end of the
        // pass.
        bool wasClaimable = CanClaim(quest);
        auto controller = plat::Cast<IProgressQuestController>(Controller(quest));
        if (!controller || !controller->IsOpen(SisterShardQuestsUnlocked())) {
            // A closed quest loses its progress and its claims, and this always counts as a change.
            state.Progress.erase(id);
            auto& claimed = state.Claimed;
            claimed.erase(
                std::remove_if(claimed.begin(), claimed.end(),
                               [&](const std::string& entry) { return QuestIds::ClaimedQuestPart(entry) == id; }),
                claimed.end());
            changed = true;
            continue;
        }
        if (!state.Progress.contains(id)) {
            // An inverted quest starts at its top value, so three steps start at 4; an ordinary
            // one starts at 0.
            state.Progress[id] = progressQuest->Inverted() ? quest->RewardGroupsCount() + 1 : 0;
            changed = true;
        }
        int stored = state.Progress[id];
        // The controller's value replaces the stored one outright. Unlike SetProgress, this can
        // also take progress back.
        int value = controller->CalculateProgress(id);
        state.Progress[id] = value;
        if (value != stored) changed = true;
        if (value < stored) {
            // Claims past the new value no longer hold: claim again, step by step, what the value still reaches.
            auto& claimed = state.Claimed;
            // For an ordinary quest with targets 3, 5 and 10, all claimed, a fall from 10 to 6
            // clears the entry, claims the first two again and leaves the third open. The claims
            // are recorded directly, not through Claim, so no analytics or claim event is sent for
            // them.
            claimed.erase(
                std::remove_if(claimed.begin(), claimed.end(),
                               [&](const std::string& entry) { return QuestIds::ClaimedQuestPart(entry) == id; }),
                claimed.end());
            while (CanClaim(quest)) RecordProgressClaim(*quest, GetNextStep(quest));
        }
        if (!wasClaimable && CanClaim(quest)) newClaimable = true;
    }
    // One dispatch covers the whole pass, however many quests became claimable.
    if (newClaimable) newClaimables_.Dispatch();
    return changed;
}

// Gives every open constant daily quest a progress entry if it has none. Closed ones are reset
// without counting as a change.
bool QuestService::FillConstantDailyQuests(const std::vector<plat::Ref<IQuest>>& quests) {
    bool changed = false;
    auto& state = Quests();
    for (const auto& quest : quests) {
        auto daily = plat::Cast<IDailyQuest>(quest);
        if (!daily || !daily->Constant()) continue;
        auto controller = Controller(quest);
        if (!controller || !controller->IsOpen(SisterShardQuestsUnlocked())) {
            state.Reset(quest->QuestId());
            continue;
        }
        plat::Ref<IQuest> offered = controller->SelectQuest();
        // By the base id, so that a quest offered through one sub-quest is not offered again through another.
        if (!offered || state.HasProgress(offered->BaseId())) continue;
        // The key carries the chosen reward along with the quest id, so the target stays the same
        // until the entry is removed.
        state.Progress[QuestIds::ProgressKey(offered->QuestId(), offered->SelectQuestReward())] = 0;
        changed = true;
    }
    return changed;
}

// Empties the day's claims and removes their progress, which frees those quests to be offered
// again. Unclaimed dailies are not touched and carry over to the new day.
bool QuestService::ResetClaimedDailyQuests(std::vector<plat::Ref<IQuest>>& collectedRandom) {
    bool changed = false;
    auto& state = Quests();
    while (!state.DailyClaimed.empty()) {
        // Copied, because the front element is erased before the loop ends.
        std::string entry = state.DailyClaimed.front();
        auto quest = GetQuest(entry, false);
        if (auto daily = plat::Cast<IDailyQuest>(quest)) {
            changed = true;
            // The base quest is collected, not the sub-quest, so that FillRandomDailyQuests can
            // find it in its list of base quests.
            if (!daily->Constant()) collectedRandom.push_back(quest);
        }
        state.Progress.erase(entry);
        state.DailyClaimed.erase(state.DailyClaimed.begin());
    }
    return changed;
}

// Offers up to budget quests picked at random. Each candidate is removed when picked, whether it
// is taken or not, so the loop ends even if none fits. A budget below 1 draws nothing.
bool QuestService::Draw(std::vector<plat::Ref<IQuest>>& candidates, int budget) {
    bool took = false;
    auto& state = Quests();
    while (budget >= 1 && !candidates.empty()) {
        // The result indexes the vector directly, so the upper bound must be one that Range never
        // returns.
        int index = kestrel::util::GlobalRandom().Range(0, static_cast<int>(candidates.size()));
        plat::Ref<IQuest> candidate = candidates[static_cast<std::size_t>(index)];
        candidates.erase(candidates.begin() + index);
        auto controller = Controller(candidate);
        if (!controller) continue;
        plat::Ref<IQuest> offered = controller->SelectQuest();
        if (!offered || !controller->IsOpen(SisterShardQuestsUnlocked())) continue;
        if (state.HasProgress(offered->BaseId())) continue;
        // A quest is passed over while the player has progress on any quest it excludes. Entries
        // made earlier in this loop count as well, so two quests of one draw are held apart too.
        const auto& exclusive = offered->ExclusiveQuests();
        if (std::any_of(exclusive.begin(), exclusive.end(),
                        [&](const std::string& id) { return state.HasProgress(id); }))
            continue;
        if (!IsOpen(offered)) continue;
        state.Progress[QuestIds::ProgressKey(offered->QuestId(), offered->SelectQuestReward())] = 0;
        took = true;
        // Only a quest that was taken uses up budget; rejected candidates cost nothing.
        --budget;
    }
    return took;
}

bool QuestService::FillRandomDailyQuests(const std::vector<plat::Ref<IQuest>>& quests,
                                         const std::vector<plat::Ref<IQuest>>& excluded) {
    // n is the number of random quests still to fill and s the share of it meant for sister shard
    // quests. Both are reduced by what is already active, counted per base quest.
    int n = questFeature_->NumAdditionalQuests();
    int s = questFeature_->NumSisterShardRandomQuests();
    ActiveQuests active;
    GetActiveQuests(active);
    for (const auto& group : active) {
        auto daily = plat::Cast<IDailyQuest>(group.baseQuest);
        if (!daily || daily->Constant()) continue;
        --n;
        if (group.baseQuest->SisterShardQuest()) --s;
    }
    if (n < 1) return false;
    std::vector<plat::Ref<IQuest>> sisterShard;
    std::vector<plat::Ref<IQuest>> others;
    for (const auto& quest : quests) {
        auto daily = plat::Cast<IDailyQuest>(quest);
        if (!daily || daily->Constant()) continue;
        // Quests whose claims were just reset are left out, so the same random quest does not
        // return straight away.
        if (std::find(excluded.begin(), excluded.end(), quest) != excluded.end()) continue;
        if (!IsOpen(quest)) continue;
        (quest->SisterShardQuest() ? sisterShard : others).push_back(quest);
    }
    bool addedSister = Draw(sisterShard, s);
    // With n at 3, s at 1 and one ordinary quest active, n falls to 2: one sister shard quest is
    // drawn, then one other. If no sister shard quest could be taken, the others get both places.
    bool addedOthers = Draw(others, addedSister ? n - s : n);
    return addedSister || addedOthers;
}

// A quest counts as present only while AllQuests lists it, so the entries of an event quest go
// once its event is no longer active. The keys are collected first, because erasing from the map
// while walking it is not safe.
void QuestService::RemoveMissingQuests() {
    auto& state = Quests();
    std::vector<std::string> keys;
    for (const auto& [key, value] : state.Progress) keys.push_back(key);
    for (const auto& key : keys)
        if (!GetQuest(key, true)) state.Progress.erase(key);
    std::vector<std::string> claimed;
    for (const auto& entry : state.Claimed)
        if (GetQuest(QuestIds::ClaimedQuestPart(entry), true)) claimed.push_back(entry);
    state.Claimed = std::move(claimed);
    std::vector<std::string> daily;
    for (const auto& entry : state.DailyClaimed)
        if (GetQuest(entry, false)) daily.push_back(entry);
    state.DailyClaimed = std::move(daily);
}

bool QuestService::Refresh() {
    if (!player_ || !player_->Data() || !serverTime_ || !questFeature_) return false;
    auto& state = Quests();
    std::vector<plat::Ref<IQuest>> quests = AllQuests();
    bool changed = RefreshProgressQuests(quests);
    // The call stands to the left of || on purpose: the other way round it would be skipped once
    // something had changed.
    changed = FillConstantDailyQuests(quests) || changed;
    kestrel::util::DateTime now = serverTime_->CurrentTime();
    constexpr std::int64_t day = kestrel::util::DateTime::TicksPerDay;
    // Whole days are compared, not elapsed time: 23:59 and 00:01 the next day differ by one, while
    // 00:01 and 23:59 of the same day are equal.
    if (state.RefreshedDate().ticks / day != now.ticks / day) {
        // A new server day, however many days have passed since the last renewal: renew once.
        std::vector<plat::Ref<IQuest>> collected;
        // The reset comes first, as it frees places and collects the quests the random draw must
        // leave out. Constant quests are filled again afterwards, since claimed ones have just
        // lost their entries.
        changed = ResetClaimedDailyQuests(collected) || changed;
        changed = FillRandomDailyQuests(quests, collected) || changed;
        changed = FillConstantDailyQuests(quests) || changed;
        // Stored after the renewal, so further refreshes on the same server day skip this block.
        state.Refreshed = kestrel::util::TimeUtil::DateTimeToUnixTimestamp(now);
    }
    RemoveMissingQuests();
    StartDayCountdown();
    state.NewQuests = changed;
    if (changed) questsRefreshed_.Dispatch();
    return changed;
}

void QuestService::StartDayCountdown() {
    // One countdown runs at a time, so repeated refreshes do not start more.
    if (questRefreshCounter_ || !countdownService_) return;
    constexpr std::int64_t day = kestrel::util::DateTime::TicksPerDay;
    kestrel::util::DateTime now = serverTime_->CurrentTime();
    // Dividing and multiplying back cuts off the time of day: at any moment of day 100 the target
    // is the start of day 101.
    kestrel::util::DateTime midnight{(now.ticks / day + 1) * day, kestrel::util::DateTime::Kind::Utc};
    questRefreshCounter_ = countdownService_->CountdownTo(midnight, true, {}, false);
    questRefreshCounter_->OnComplete(this, &QuestService::OnDayCountdown);
}

void QuestService::OnDayCountdown() {
    // The finished countdown must be dropped before Refresh, or StartDayCountdown would return
    // early and the next midnight would pass unnoticed.
    questRefreshCounter_.Reset();
    Refresh();
}

// ---- What the screens show.

int QuestService::GetVisualProgress(const plat::Ref<IQuest>& quest) {
    if (!quest) return 0;
    int stored = GetProgress(quest->QuestId());
    if (AsProgress(quest)) {
        // With three steps, a stored 4 shows as 0 and a stored 1 as 3, so the bar grows while the
        // stored value falls.
        if (IsInverted(quest)) stored = InvertedBase(*quest) - stored;
        auto controller = plat::Cast<IProgressQuestController>(Controller(quest));
        return controller ? controller->GetVisualProgress(stored) : stored;
    }
    if (IsDaily(quest)) return stored;
    return 0;
}

int QuestService::GetVisualCount(const plat::Ref<IQuest>& quest) {
    if (!quest) return 0;
    if (AsProgress(quest)) {
        auto step = GetNextStep(quest);
        // When every step is claimed the last claimed one stands in, so a finished quest still
        // shows a target.
        if (!step) step = GetClaimedStep(quest);
        int count = step ? step->Count() : 0;
        // Turned by the same base as in GetVisualProgress, so the two numbers can be shown against
        // each other.
        if (IsInverted(quest)) count = InvertedBase(*quest) - count;
        auto controller = plat::Cast<IProgressQuestController>(Controller(quest));
        return controller ? controller->GetVisualCount(count) : count;
    }
    if (IsDaily(quest)) {
        auto group = GetQuestRewardGroup(quest);
        return group ? group->Count() : 0;
    }
    return 0;
}

// Measures against the whole target of the next step, starting from zero. With steps of 5 and 10,
// the first claimed and progress 7, this gives 0.7 where GetStepProgress gives 0.4. With no step
// left it gives 0, where GetStepProgress gives 1.
float QuestService::GetFulfilled(const plat::Ref<IQuest>& quest) {
    if (!quest) return 0;
    QuestRewardGroupPtr group;
    if (AsProgress(quest))
        group = GetNextStep(quest);
    else if (IsDaily(quest))
        group = GetQuestRewardGroup(quest);
    if (!group) return 0;
    return Fraction(GetProgress(quest->QuestId()), group->Count());
}

float QuestService::GetStepProgress(const plat::Ref<IQuest>& quest) {
    if (!quest) return 0;
    if (IsDaily(quest)) return GetFulfilled(quest);
    if (!AsProgress(quest)) return 0;
    auto next = GetNextStep(quest);
    if (!next) return 1;
    auto claimed = GetClaimedStep(quest);
    int p = GetProgress(quest->QuestId());
    if (IsInverted(quest)) {
        // Measures downward from the last claimed target, or from the top value if none is
        // claimed. From 3 to a next target of 1, progress 2 gives (3 - 2) / (3 - 1) = 0.5.
        int from = claimed ? claimed->Count() : InvertedBase(*quest);
        return Fraction(from - p, from - next->Count());
    }
    int c = claimed ? claimed->Count() : 0;
    // Only the stretch since the last claim counts: claimed 5, next 10 and progress 7 give 2 / 5 =
    // 0.4.
    return Fraction(p - c, next->Count() - c);
}

float QuestService::GetCompletionPercentage(const plat::Ref<IQuest>&, int current, int max) {
    if (max <= 0) return current >= max ? 1.0f : 0.0f;
    // Capped at the top only: 7 of 5 gives 1, while a negative current value stays negative.
    return std::min(1.0f, static_cast<float>(current) / static_cast<float>(max));
}

std::string QuestService::GetTitle(const plat::Ref<IQuest>& quest) {
    auto group = GetRewardGroup(quest);
    // With no step left to claim, the last claimed one is used, so a finished quest keeps its
    // title.
    if (!group) group = GetClaimedStep(quest);
    auto controller = Controller(quest);
    if (!controller) return {};
    // Step indexes start at 0 but the controller is given a number from 1; 0 stands for no step.
    return controller->GetTitle(group ? group->Index() + 1 : 0, group ? group->Count() : 0);
}

std::string QuestService::GetDescription(const plat::Ref<IQuest>& quest) {
    auto group = GetRewardGroup(quest);
    if (!group) group = GetClaimedStep(quest);
    auto controller = Controller(quest);
    if (!controller) return {};
    return controller->GetDescription(group ? group->Index() + 1 : 0, group ? group->Count() : 0);
}

void QuestService::GetLinkToAction(const plat::Ref<IQuest>& quest, std::optional<std::string>& text,
                                   QuestLinkAction& action) {
    // Both outputs are cleared first, so a quest without a controller does not leave the caller
    // with values from an earlier call.
    text.reset();
    action = nullptr;
    if (auto controller = Controller(quest)) controller->GetLinkToAction(quest, text, action);
}

// Returns a null promise when the quest can be claimed or has no action, so callers must test the
// result before waiting on it.
plat::Ref<plat::Promise<>> QuestService::ExecuteLinkToAction(const plat::Ref<IQuest>& quest) {
    if (CanClaim(quest)) return {};
    std::optional<std::string> text;
    QuestLinkAction action;
    GetLinkToAction(quest, text, action);
    if (!action) return {};
    return action();
}

ToasterViewHandle QuestService::GetToaster(const plat::Ref<IQuest>& quest) {
    if (!quest) return {};
    // A toaster set on the quest itself comes before the defaults for its kind.
    if (!quest->ToasterHandle().Empty()) return quest->ToasterHandle();
    if (!questFeature_) return {};
    if (AsProgress(quest)) return questFeature_->ProgressToaster();
    if (auto daily = plat::Cast<IDailyQuest>(quest))
        return daily->Constant() ? questFeature_->DailyToaster() : questFeature_->RepeatingToaster();
    if (plat::Cast<ISubQuest>(quest)) return questFeature_->RepeatingToaster();
    return {};
}

// Everything shown is taken from subQuest; baseQuest is only carried along.
QuestEntry QuestService::CreateQuestEntry(const plat::Ref<IQuest>& baseQuest, const plat::Ref<IQuest>& subQuest) {
    QuestEntry entry;
    entry.baseQuest = baseQuest;
    entry.subQuest = subQuest;
    entry.rewardGroup = GetRewardGroup(subQuest);
    entry.title = GetTitle(subQuest);
    entry.description = GetDescription(subQuest);
    entry.claimable = CanClaim(subQuest);
    entry.progress.progress = GetVisualProgress(subQuest);
    entry.progress.count = GetVisualCount(subQuest);
    // The fill is computed from the displayed numbers, not the stored ones, so the bar agrees with
    // the figures beside it, for inverted quests too.
    entry.progress.fill = GetCompletionPercentage(subQuest, entry.progress.progress, entry.progress.count);
    QuestLinkAction action;
    GetLinkToAction(subQuest, entry.linkToAction, action);
    return entry;
}

int QuestService::ClaimableCount() {
    ActiveQuests active;
    GetActiveQuests(active);
    int count = 0;
    // Counts groups by their base quest, so several active sub-quests under one base add at most
    // one.
    for (const auto& group : active)
        if (CanClaim(group.baseQuest)) ++count;
    return count;
}

std::function<bool(const plat::Ref<IQuest>&, const plat::Ref<IQuest>&)> QuestService::Comparer() {
    return QuestComparer(plat::Ref<IQuestService>(this));
}

// Claimable quests come first, then lower Order, then greater fulfilment, then lower InnerOrder.
// The answers are read from the live state at each comparison, so progress and claims must not
// change during a sort, and neither quest may be null.
bool QuestComparer::operator()(const plat::Ref<IQuest>& a, const plat::Ref<IQuest>& b) const {
    bool claimableA = service_->CanClaim(a);
    bool claimableB = service_->CanClaim(b);
    if (claimableA != claimableB) return claimableA;
    int orderA = a->Order();
    int orderB = b->Order();
    if (orderA != orderB) return orderA < orderB;
    // Each quest's own key: its fulfilment when it compares by progress, else none.
    float fulfilledA = a->CompareByProgress() ? service_->GetFulfilled(a) : 0.0f;
    float fulfilledB = b->CompareByProgress() ? service_->GetFulfilled(b) : 0.0f;
    if (fulfilledA != fulfilledB) return fulfilledA > fulfilledB;
    return a->InnerOrder() < b->InnerOrder();
}

}  // namespace Harrowdel
