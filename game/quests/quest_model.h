// How the rest of the game sees a quest: its identity and kind, its reward steps, and what the quest screens show
// for it. The records that implement these are in quest_records.h; the state lives in the player record
// (PlayerQuests), owned by the quest service.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/engine/overriding.h"
#include "framework/io/resource_handle.h"
#include "game/data/rewards.h"

namespace Harrowdel {

// The template of a quest toast; two handles are equal when their paths are.
class ToasterViewHandle : public kestrel::io::PrefabHandle<> {
  public:
    using PrefabHandle<>::PrefabHandle;
    bool operator==(const ToasterViewHandle& other) const { return Path() == other.Path(); }
    std::size_t Hash() const { return std::hash<std::string>()(Path()); }
};

class IQuestReward {
  public:
    virtual ~IQuestReward() = default;
    // Whether the paid amount is scaled by the reward settings' quest multiplier.
    virtual bool ProgressMultiplier() const = 0;
    virtual int Amount() const = 0;
    virtual Harrowdel::RewardType RewardType() const = 0;
    // For a story page, the page number.
    virtual int RewardDataInt() const = 0;
    // For shards, the die whose shards are paid; empty without one.
    virtual std::optional<std::string> DiceName() const = 0;
};

// One step of a progress quest, or one reward tier of a daily quest.
class IQuestRewardGroup {
  public:
    virtual ~IQuestRewardGroup() = default;
    // The progress this step or tier needs.
    virtual int Count() const = 0;
    virtual std::vector<std::shared_ptr<const IQuestReward>> Rewards() const = 0;
    // The group's place in its quest.
    virtual int Index() const = 0;
};

using QuestRewardGroupPtr = std::shared_ptr<const IQuestRewardGroup>;

class IQuest {
  public:
    virtual ~IQuest() = default;
    // The character between a sub-quest's parent id and its own id.
    static constexpr char SubQuestDelim = '/';

    virtual bool ProgressBar() const = 0;
    // The id progress and claims are stored under; a sub-quest's is its parent's id, "/" and its own id.
    virtual std::string QuestId() const = 0;
    // The parent's id for a sub-quest, else QuestId.
    virtual std::string BaseId() const = 0;
    virtual bool RefreshClaimed() const = 0;
    virtual bool Enabled() const = 0;
    virtual int RewardGroupsCount() const = 0;
    // Clears the list and appends every group in order.
    virtual void GetRewardGroups(std::vector<QuestRewardGroupPtr>& result) const = 0;
    // The quest itself, or the sub-quest of that sub id for a quest that has sub-quests.
    virtual plat::Ref<IQuest> GetQuest(const std::string& id) = 0;
    // Screen order: lower first. May be INT_MAX; compare, never subtract.
    virtual int Order() const = 0;
    virtual const kestrel::io::PrefabHandle<>& ComponentHandle() const = 0;
    virtual const kestrel::io::PrefabHandle<>& MainMenuComponentHandle() const = 0;
    // The quest's own toast; empty for the toast of its kind.
    virtual const ToasterViewHandle& ToasterHandle() const = 0;
    virtual bool AlwaysClaimable() const = 0;
    virtual void SetAlwaysClaimable(bool value) = 0;
    // The owning event's short id, which event quests put before their id.
    virtual const std::string& IdPrefix() const = 0;
    virtual void SetIdPrefix(std::string prefix) = 0;
    // The group at the index with its Index set; empty outside 0 to RewardGroupsCount - 1.
    virtual QuestRewardGroupPtr GetRewardGroup(int index) const = 0;
    // A group index drawn uniformly.
    virtual int SelectQuestReward() const = 0;
    // With its flag set, the quest opens once that many normal-mode levels are completed.
    virtual const kestrel::engine::OverridingInt& RequiredProgress() const = 0;
    virtual bool CompareByProgress() const = 0;
    virtual int InnerOrder() const = 0;
    virtual bool SisterShardQuest() const = 0;
    // A random daily quest is not drawn while any of these ids is on offer.
    virtual const std::vector<std::string>& ExclusiveQuests() const = 0;
};

// Offered per server day: constant ones every day, random ones drawn at the day's change.
class IDailyQuest : public virtual IQuest {
  public:
    virtual bool Constant() const = 0;
};

// A long-term goal with ordered steps; an inverted one counts down (a lower value is better).
class IProgressQuest : public virtual IQuest {
  public:
    virtual bool Inverted() const = 0;
};

// A variant of a daily quest; usable once SetParent has been called.
class ISubQuest : public virtual IQuest {
  public:
    virtual const std::string& SubId() const = 0;
    virtual void SetParent(const plat::Ref<IQuest>& parent) = 0;
};

// A progress quest that opens once enough of its required quests are claimed and its die is owned.
class IUniqueQuest : public virtual IQuest {
  public:
    virtual int MinRequiredQuests() const = 0;
    virtual int RequiredQuestCount() const = 0;
    virtual std::string GetRequiredQuestId(int index) const = 0;
    virtual bool Requires(const std::string& questId) const = 0;
    // The required die's name, empty without one.
    virtual std::optional<std::string> RequiredDice() const = 0;
    virtual const std::string& Title() const = 0;
    virtual const std::string& Description() const = 0;
};

struct QuestProgress {
    int progress = 0;
    int count = 0;
    float fill = 0;
};

// What the quest screens show for one quest.
struct QuestEntry {
    plat::Ref<IQuest> baseQuest;
    plat::Ref<IQuest> subQuest;  // the quest shown
    QuestRewardGroupPtr rewardGroup;
    std::string title;
    std::string description;
    bool claimable = false;
    QuestProgress progress;
    // The label of the quest's shortcut button; empty without one.
    std::optional<std::string> linkToAction;
};

// The identifiers quest state is stored under.
namespace QuestIds {

// Between a progress quest's id and its claimed step.
constexpr char ProgressQuestIdDelim = '-';

// A daily quest's progress key: its id, "/" and the drawn reward group.
std::string ProgressKey(const std::string& questId, int rewardGroup);
// The claimed-step entry of a progress quest.
std::string ClaimedStepEntry(const std::string& questId, int step);
// A sub-quest id splits at "/" into two or three parts, of which the second is no integer.
bool IsSubQuestId(const std::string& id);
// The part before the first "/".
std::string BaseIdOf(const std::string& id);
// The second part of a sub-quest id.
std::string SubIdOf(const std::string& id);
// A claimed-step entry's quest: everything before its last "-".
std::string ClaimedQuestPart(const std::string& entry);
// Its step: -1 when nothing follows the "-", 0 when it is no number.
int ClaimedStep(const std::string& entry);

}  // namespace QuestIds

}  // namespace Harrowdel

template <>
struct std::hash<Harrowdel::ToasterViewHandle> {
    std::size_t operator()(const Harrowdel::ToasterViewHandle& handle) const { return handle.Hash(); }
};
