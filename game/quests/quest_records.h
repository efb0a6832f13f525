// The quest records: designer data in the quest record (QuestFeature) and in the event records. The bases give the
// four families (daily, random daily, progress, unique) and sub-quests; each concrete type adds its id and fields,
// and its controller (game/quests/service) what it does.
#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/data/tile_occupant_settings.h"
#include "game/quests/quest_model.h"
#include "platform/core/object.h"

namespace Harrowdel {}  // namespace Harrowdel
namespace kestrel {
// A forward declaration is enough because this header takes ILangBase by reference and never calls
// into it.
class ILangBase;
}  // namespace kestrel
namespace Harrowdel {

// One reward as plain data. The public fields are filled from the designer data, and the rest of
// the game reads them through the IQuestReward getters.
class QuestReward : public IQuestReward {
  public:
    bool ProgressMultiplier() const override { return progressMultiplier; }
    int Amount() const override { return amount; }
    // The return type is written with its namespace because the method has the same name as the
    // enum. Inside the class the bare name RewardType means the method, so dropping the qualifier
    // breaks the field declaration below.
    Harrowdel::RewardType RewardType() const override { return rewardType; }
    int RewardDataInt() const override { return rewardDataInt; }
    std::optional<std::string> DiceName() const override;

    bool progressMultiplier = false;
    Harrowdel::RewardType rewardType = Harrowdel::RewardType::Gold;
    int rewardDataInt = 0;
    int amount = 0;
    DiceHandle dice;
};

class QuestRewardGroup : public IQuestRewardGroup {
  public:
    int Count() const override { return count; }
    // The group stores its rewards by value but hands them out as a new vector of shared pointers
    // to const, so a caller can change the vector it got without touching the record.
    std::vector<std::shared_ptr<const IQuestReward>> Rewards() const override;
    int Index() const override { return index; }

    // A data field of its own, not the length of rewards. Count() can return 3 for a group with a
    // single entry, so do not use it as a bound when walking the list.
    int count = 0;
    std::vector<QuestReward> rewards;
    int index = 0;  // set when handed out
};

// The base of every quest record but sub-quests.
class Quest : public plat::Object, public virtual IQuest {
  public:
    bool ProgressBar() const override { return progressBar; }
    // A full quest is its own base, so both ids are the same string. The call is virtual and picks
    // up the id of the concrete type. Sub-quests are the case where the two methods are declared
    // separately.
    std::string BaseId() const override { return QuestId(); }
    bool Enabled() const override { return enabled; }
    int RewardGroupsCount() const override { return static_cast<int>(rewardGroups.size()); }
    void GetRewardGroups(std::vector<QuestRewardGroupPtr>& result) const override;
    // Virtual so that a quest with variants can resolve the id to one of its sub-quests, as
    // DefeatOccupantQuest and PlayWithDiceQuest do by overriding it.
    plat::Ref<IQuest> GetQuest(const std::string& id) override;
    const kestrel::io::PrefabHandle<>& ComponentHandle() const override { return componentHandle; }
    const kestrel::io::PrefabHandle<>& MainMenuComponentHandle() const override { return mainMenuComponentHandle; }
    const ToasterViewHandle& ToasterHandle() const override { return toasterHandle; }
    bool AlwaysClaimable() const override { return alwaysClaimable_; }
    // This changes the record itself, not a copy, so every holder of the same quest object sees
    // the new value.
    void SetAlwaysClaimable(bool value) override { alwaysClaimable_ = value; }
    const std::string& IdPrefix() const override { return idPrefix_; }
    // The prefix becomes part of the id in the event quests, where QuestId() joins it on at every
    // call. Set it before the id is used as a key, because a later change makes the same object
    // answer to a different id.
    void SetIdPrefix(std::string prefix) override { idPrefix_ = std::move(prefix); }
    QuestRewardGroupPtr GetRewardGroup(int index) const override;
    int SelectQuestReward() const override;
    const kestrel::engine::OverridingInt& RequiredProgress() const override { return requiredProgress; }
    // True here and switched off in ProgressQuest, so daily quests answer true while progress and
    // unique quests answer false.
    bool CompareByProgress() const override { return true; }
    // Returns the data field unless a family replaces it. DailyQuest does, and for those quests
    // the innerOrder field has no effect on this result.
    int InnerOrder() const override { return innerOrder; }
    bool SisterShardQuest() const override { return sisterShardQuest; }
    const std::vector<std::string>& ExclusiveQuests() const override { return exclusiveQuests; }

    bool enabled = true;
    kestrel::engine::OverridingInt requiredProgress;
    bool progressBar = true;
    kestrel::io::PrefabHandle<> componentHandle;
    kestrel::io::PrefabHandle<> mainMenuComponentHandle;
    std::vector<QuestRewardGroup> rewardGroups;
    ToasterViewHandle toasterHandle;
    bool sisterShardQuest = false;
    std::vector<std::string> exclusiveQuests;
    int innerOrder = 0;

  private:
    // State set at run time through the setters, kept private and apart from the public designer
    // fields above.
    bool alwaysClaimable_ = false;
    std::string idPrefix_;
};

// The base of both daily families. A concrete type chooses its family through Constant() alone,
// and the order follows from that.
class DailyQuest : public Quest, public virtual IDailyQuest {
  public:
    // The order numbers across the families form a ladder: -1003 for a priority event quest, -1002
    // for a unique quest, -1001 for another event quest, -1000 for a constant daily, -999 for a
    // random daily and INT_MAX for a plain progress quest. Check the neighbours before changing
    // one of them.
    static constexpr int ConstantOrderNum = -1000;
    bool Constant() const override { return true; }
    // Asks the virtual Constant() instead of a field, so a subclass that overrides only that
    // method moves too: true gives -1000, false gives -1000 + 1 = -999.
    int Order() const override { return Constant() ? ConstantOrderNum : ConstantOrderNum + 1; }
    // Replaces the data-driven inner order with two values: a sister shard quest gets 0 and any
    // other daily quest gets 1.
    int InnerOrder() const override { return sisterShardQuest ? 0 : 1; }
    bool RefreshClaimed() const override { return true; }
};

// The base for random dailies. Overriding Constant() is all it needs, since DailyQuest::Order()
// then yields -999.
class RepeatingDailyQuest : public DailyQuest {
  public:
    bool Constant() const override { return false; }
};

// The base for long-running quests, and also for unique quests, which inherit its answers for
// CompareByProgress() and Inverted() and replace its order and refresh rule.
class ProgressQuest : public Quest, public virtual IProgressQuest {
  public:
    // The largest int, so no other order number can exceed it. Compare orders with less-than and
    // not by subtraction: INT_MAX - (-1000) overflows int.
    int Order() const override { return INT_MAX; }
    // The opposite of the daily and unique quests, which return true.
    bool RefreshClaimed() const override { return false; }
    bool CompareByProgress() const override { return false; }
    // False means that a higher number is better. TournamentTierQuest turns it round, because
    // there a lower tier is better.
    bool Inverted() const override { return false; }
    // Writes the field that InnerOrder() returns. This works because ProgressQuest keeps the
    // getter of Quest, whereas a daily quest would ignore the field.
    void SetInnerOrder(int order) { innerOrder = order; }
};

// Declared ahead because the two types need each other: the container refers to a UniqueQuest, and
// UniqueQuest holds a vector of containers.
class UniqueQuest;

// Holds one unique quest; the required quests of unique quests name them through it. A record of another bundle
// cannot point into the quest bundle, so it names the quest by its id instead (`{questId: co1}`): `Quest()` is then
// empty, and the quest service finds the quest by `QuestId()`. The content check holds such an id to a unique quest
// of the quest record.
struct UniqueQuestContainer {
    plat::Ref<UniqueQuest> quest;
    // Filled when the quest is named by id from another bundle; quest then stays empty.
    std::string questId;

    // Test the result before using it, since an entry that names its quest by id gives an empty
    // reference. The method also hides the class Quest inside this struct.
    plat::Ref<UniqueQuest> Quest() const { return quest; }
    // Only declared here, because UniqueQuest is still incomplete at this point and an inline body
    // could not call its methods.
    std::string QuestId() const;
};

// Adds prerequisites and its own texts to a progress quest. It stays abstract in its id, which the
// concrete types below supply.
class UniqueQuest : public ProgressQuest, public virtual IUniqueQuest {
  public:
    // Places unique quests between the two event orders, -1003 and -1001, and before the constant
    // dailies at -1000.
    int Order() const override { return -1002; }
    bool RefreshClaimed() const override { return true; }
    // The number of listed quests goes in as the argument, so the minimum is worked out against
    // the current list and not against a number fixed in code. With four entries in
    // requiredQuests, GetValue receives 4.
    int MinRequiredQuests() const override { return minRequiredQuests.GetValue(RequiredQuestCount()); }
    int RequiredQuestCount() const override { return static_cast<int>(requiredQuests.size()); }
    // The index refers to requiredQuests, so the entries run from 0 to RequiredQuestCount() - 1.
    std::string GetRequiredQuestId(int index) const override;
    bool Requires(const std::string& questId) const override;
    std::optional<std::string> RequiredDice() const override;
    const std::string& Title() const override { return title; }
    const std::string& Description() const override { return description; }

    // How many of the required quests must be done, which may differ from how many are listed.
    // Read it through MinRequiredQuests(), which supplies the list's length.
    kestrel::engine::OverridingInt minRequiredQuests;
    std::vector<UniqueQuestContainer> requiredQuests;
    DiceHandle requiredDice;
    std::string title;
    std::string description;
};

// A variant of a daily quest: everything but its id comes from the parent it is handed out with.
class SubQuest : public plat::Object, public virtual ISubQuest {
  public:
    std::string QuestId() const override;
    std::string BaseId() const override;
    // The bare id from the data, without anything from the parent. QuestId() is the one to use
    // where the quest must be told apart from others.
    const std::string& SubId() const override { return id; }
    // Has to run before the getters that draw on the parent, since the sub-quest has no reward,
    // order or progress data of its own to fall back on.
    void SetParent(const plat::Ref<IQuest>& parent) override;
    const plat::Ref<IQuest>& Parent() const { return parent_; }

    // True whatever the parent says. A caller that cares whether the parent is switched off has to
    // ask the parent.
    bool Enabled() const override { return true; }
    bool RefreshClaimed() const override { return true; }
    // Ignores the id and returns itself, because a sub-quest has no variants below it.
    plat::Ref<IQuest> GetQuest(const std::string&) override { return plat::Ref<IQuest>(this); }
    bool AlwaysClaimable() const override { return alwaysClaimable_; }
    // The flag and the prefix belong to the sub-quest. Setting them here leaves the parent's own
    // values as they were.
    void SetAlwaysClaimable(bool value) override { alwaysClaimable_ = value; }
    const std::string& IdPrefix() const override { return idPrefix_; }
    void SetIdPrefix(std::string prefix) override { idPrefix_ = std::move(prefix); }

    // From here to ExclusiveQuests() the answers come from the parent, so one variant cannot
    // differ from another in these unless a subclass overrides the getter.
    bool ProgressBar() const override;
    int RewardGroupsCount() const override;
    void GetRewardGroups(std::vector<QuestRewardGroupPtr>& result) const override;
    int Order() const override;
    const kestrel::io::PrefabHandle<>& ComponentHandle() const override;
    const kestrel::io::PrefabHandle<>& MainMenuComponentHandle() const override;
    const ToasterViewHandle& ToasterHandle() const override;
    QuestRewardGroupPtr GetRewardGroup(int index) const override;
    int SelectQuestReward() const override;
    const kestrel::engine::OverridingInt& RequiredProgress() const override;
    bool CompareByProgress() const override;
    int InnerOrder() const override;
    bool SisterShardQuest() const override;
    const std::vector<std::string>& ExclusiveQuests() const override;
    std::vector<QuestRewardGroupPtr> RewardGroups() const;

    std::string id;

  private:
    // Gives the parent as a reference, which cannot express that none is set, so the parent must
    // already be in place.
    const IQuest& P() const;

    plat::Ref<IQuest> parent_;
    // Mutable so that a const method can store the full id, and optional so that an id not yet
    // built differs from an empty one. Such an id depends on the parent, so it holds only as long
    // as the parent stays the same.
    mutable std::optional<std::string> completeId_;
    bool alwaysClaimable_ = false;
    std::string idPrefix_;
};

// ---- Constant daily quests.

class IPatrolQuestQuest : public virtual IDailyQuest {};
// Both bases derive virtually from IDailyQuest, so the object has a single IDailyQuest part and
// DailyQuest's overrides serve the quest's own interface too. Without virtual there would be two
// such parts and converting to IDailyQuest would be ambiguous. The quests below repeat this
// pattern.
class PatrolQuest : public DailyQuest, public virtual IPatrolQuestQuest {
  public:
    std::string QuestId() const override { return "pt"; }
};

class IFortuneTellerQuest : public virtual IDailyQuest {};
class FortuneTellerQuest : public DailyQuest, public virtual IFortuneTellerQuest {
  public:
    std::string QuestId() const override { return "ft"; }
};

class IDailyLevelQuest : public virtual IDailyQuest {};
class DailyLevelQuest : public DailyQuest, public virtual IDailyLevelQuest {
  public:
    std::string QuestId() const override { return "dl"; }
};

class ITournamentQuest : public virtual IDailyQuest {};
class TournamentQuest : public DailyQuest, public virtual ITournamentQuest {
  public:
    std::string QuestId() const override { return "t"; }
    // Replaces the plain getter of Quest, so the enabled field no longer answers directly for this
    // quest.
    bool Enabled() const override;
};

class IDailyTitanQuest : public virtual IDailyQuest {};
class DailyTitanQuest : public DailyQuest, public virtual IDailyTitanQuest {
  public:
    std::string QuestId() const override { return "dt"; }
};

// A special event's quest for playing its levels; its id is the event's prefix and the postfix.
class IPlayEventLevelQuest : public virtual IDailyQuest {
  public:
    virtual const std::string& TitleKey() const = 0;
    virtual const std::string& DescriptionKey() const = 0;
};
class PlayEventLevelQuest : public DailyQuest, public virtual IPlayEventLevelQuest {
  public:
    // Joined afresh on every call: the prefix ev1 and the postfix play give ev1play. Until
    // SetIdPrefix() has run the id is the postfix alone, and events sharing a postfix could not be
    // told apart.
    std::string QuestId() const override { return IdPrefix() + idPostfix; }
    // A priority event quest gets -1003, one step below the unique quests' -1002, and any other
    // gets -1001, one step above it. Both lie below the constant dailies' -1000.
    int Order() const override { return specialEventPriority ? -1003 : -1001; }
    const std::string& TitleKey() const override { return titleKey; }
    const std::string& DescriptionKey() const override { return descriptionKey; }

    std::string idPostfix;
    std::string titleKey;
    std::string descriptionKey;
    bool specialEventPriority = false;
};

// ---- Random daily quests.

// Play levels of the side mission of one element.
class IPlaySideMissionLevelQuest : public virtual IDailyQuest {
  public:
    virtual ElementType Element() const = 0;
};
class PlaySideMissionLevelQuest : public DailyQuest, public virtual IPlaySideMissionLevelQuest {
  public:
    std::string QuestId() const override;
    // Does by hand what RepeatingDailyQuest does for others, since this class derives from
    // DailyQuest directly. Its order becomes -999.
    bool Constant() const override { return false; }
    ElementType Element() const override { return element; }

    ElementType element = ElementType::NoElement;
    std::string titleKey;
    // Two keys, so that the text can differ between a count of one and a larger count.
    std::string descriptionKeySingle;
    std::string descriptionKeyPlural;
};

class ICompleteLevelQuest : public virtual IDailyQuest {};
class CompleteLevelQuest : public RepeatingDailyQuest, public virtual ICompleteLevelQuest {
  public:
    std::string QuestId() const override { return "cl"; }
};

// Defeat one kind of occupant; the kind is a sub-quest chosen when the quest is offered.
class DefeatOccupantSubQuest : public SubQuest {
  public:
    // Separate from RequiredProgress(), which SubQuest takes from the parent and which this class
    // does not override. Setting this field does not change what that method returns, so code that
    // wants the variant's own goal must read it here.
    int requiredProgress = 0;
    bool requireRecipe = false;
    std::string overrideTitleKey;
    std::string overrideDescKey;
    // A list, so one variant can cover several occupant records.
    std::vector<TileOccupantSettingsHandle> occupants;
};

class IDefeatOccupantQuest : public virtual IDailyQuest {
  public:
    virtual const std::vector<plat::Ref<DefeatOccupantSubQuest>>& SubQuests() const = 0;
};
class DefeatOccupantQuest : public RepeatingDailyQuest, public virtual IDefeatOccupantQuest {
  public:
    // The id from the data keeps several records of this type apart: with the id rats the quest id
    // is derats.
    std::string QuestId() const override { return "de" + id; }
    // Takes the id of a variant, not of the quest, and searches subQuests for it.
    plat::Ref<IQuest> GetQuest(const std::string& subId) override;
    const std::vector<plat::Ref<DefeatOccupantSubQuest>>& SubQuests() const override { return subQuests; }

    std::string id;
    std::vector<plat::Ref<DefeatOccupantSubQuest>> subQuests;
};

class IDefeatWithSkillsQuest : public virtual IDailyQuest {};
class DefeatWithSkillsQuest : public RepeatingDailyQuest, public virtual IDefeatWithSkillsQuest {
  public:
    std::string QuestId() const override { return "dws"; }
};

// Only pointers to it are passed here, so the full type is not needed.
class IAvailableDice;

// Counted at a level's end for the dice that played it.
class IPlayWithDiceSubQuest {
  public:
    virtual ~IPlayWithDiceSubQuest() = default;
    // Whether one of the selected dice is what the quest asks for.
    virtual bool IsMatchingDiceUsed(const std::vector<std::string>& selectedDice,
                                    const IAvailableDice* availableDice) const = 0;
};

// Combines the two roles: SubQuest makes it a quest that can be listed, and the interface lets
// level-end code ask about dice without knowing this type.
class PlayWithDiceSubQuest : public SubQuest, public IPlayWithDiceSubQuest {
  public:
    bool IsMatchingDiceUsed(const std::vector<std::string>& selectedDice,
                            const IAvailableDice* availableDice) const override;

    DiceHandle dice;
};

// Stands apart from the IQuest interfaces, so that quests with and without real sub-quests can
// both implement it.
class IPlayWithDiceQuest {
  public:
    virtual ~IPlayWithDiceQuest() = default;
    // The listed quest as this quest's play-with-dice sub-quest; empty when it is none of them.
    virtual plat::Ref<IPlayWithDiceSubQuest> GetMatchingSubQuest(const plat::Ref<IQuest>& quest) = 0;
};

class PlayWithDiceQuest : public RepeatingDailyQuest, public IPlayWithDiceQuest {
  public:
    std::string QuestId() const override { return "pwd"; }
    plat::Ref<IQuest> GetQuest(const std::string& subId) override;
    // Takes any listed quest, including ones of other types, so callers must expect an empty
    // result and test for it.
    plat::Ref<IPlayWithDiceSubQuest> GetMatchingSubQuest(const plat::Ref<IQuest>& quest) override;

    std::vector<plat::Ref<PlayWithDiceSubQuest>> subQuests;
};

// Play levels with a die of an element or a given die; constant or random by its data.
class PlayWithSisterQuest : public DailyQuest, public IPlayWithDiceQuest, public IPlayWithDiceSubQuest {
  public:
    std::string QuestId() const override { return questId; }
    // The data decides the family here, where other quests fix it in code. DailyQuest::Order()
    // follows: true gives -1000, false gives -999.
    bool Constant() const override { return constant; }
    // This class has no list of sub-quests. It implements both interfaces, so the quest itself can
    // play the part of the sub-quest.
    plat::Ref<IPlayWithDiceSubQuest> GetMatchingSubQuest(const plat::Ref<IQuest>& quest) override;
    bool IsMatchingDiceUsed(const std::vector<std::string>& selectedDice,
                            const IAvailableDice* availableDice) const override;

    bool constant = false;
    // The two ways to say which dice count: any die of this element, or the one given die below.
    ElementType element = ElementType::NoElement;
    DiceHandle dice;
    // The whole id comes from the data, so two records of this type need different values here.
    std::string questId;
    std::string titleKey;
    std::string descriptionKey;
    bool useSizeInDescription = false;
};

class IUseSkillsQuest : public virtual IDailyQuest {
  public:
    virtual const DiceHandle& TargetDice() const = 0;
    virtual ElementType TargetElement() const = 0;
};
class UseSkillsQuest : public RepeatingDailyQuest, public virtual IUseSkillsQuest {
  public:
    // Taken from the data unchanged, with no type prefix such as the de of DefeatOccupantQuest, so
    // it must not clash with the fixed ids of other quests.
    std::string QuestId() const override { return id; }
    const DiceHandle& TargetDice() const override { return targetDice; }
    ElementType TargetElement() const override { return targetElement; }

    std::string id;
    // The target can be given as a die or as an element. The interface exposes both, and NoElement
    // is the default for the second.
    DiceHandle targetDice;
    ElementType targetElement = ElementType::NoElement;
    std::string titleKey;
    std::string descriptionKey;
};

// ---- Progress quests.

class ICompleteEpisodeQuest : public virtual IProgressQuest {};
class CompleteEpisodeQuest : public ProgressQuest, public virtual ICompleteEpisodeQuest {
  public:
    std::string QuestId() const override { return "ce"; }
};

class ICompleteHardEpisodeQuest : public virtual IProgressQuest {};
class CompleteHardEpisodeQuest : public ProgressQuest, public virtual ICompleteHardEpisodeQuest {
  public:
    std::string QuestId() const override { return "ceh"; }
};

class ICompleteFirstLevelQuest : public virtual IProgressQuest {};
class CompleteFirstLevelQuest : public ProgressQuest, public virtual ICompleteFirstLevelQuest {
  public:
    std::string QuestId() const override { return "c1"; }
};

class IPlayerLevelQuest : public virtual IProgressQuest {};
class PlayerLevelQuest : public ProgressQuest, public virtual IPlayerLevelQuest {
  public:
    std::string QuestId() const override { return "pl"; }
};

class ILevelUpDiceQuest : public virtual IProgressQuest {};
class LevelUpDiceQuest : public ProgressQuest, public virtual ILevelUpDiceQuest {
  public:
    std::string QuestId() const override { return "lud"; }
};

class ILevelUpDiceToLevelQuest : public virtual IProgressQuest {};
class LevelUpDiceToLevelQuest : public ProgressQuest, public virtual ILevelUpDiceToLevelQuest {
  public:
    std::string QuestId() const override { return "ludl"; }
};

class IEvolveDiceQuest : public virtual IProgressQuest {};
class EvolveDiceQuest : public ProgressQuest, public virtual IEvolveDiceQuest {
  public:
    std::string QuestId() const override { return "ed"; }
};

class IEvolveDiceToRankQuest : public virtual IProgressQuest {
  public:
    virtual int TargetEvolution() const = 0;
};
class EvolveDiceToRankQuest : public ProgressQuest, public virtual IEvolveDiceToRankQuest {
  public:
    // The target is part of the id: a target of 3 gives edr3. Until the field is set every
    // instance answers edr0, so it has to be filled before the ids are used as keys.
    std::string QuestId() const override { return "edr" + std::to_string(targetEvolution); }
    int TargetEvolution() const override { return targetEvolution; }

    int targetEvolution = 0;  // set when the quest record builds its list
};

// Defeat monsters or destroy traps over all levels.
class IDefeatEnemyProgressQuest : public virtual IProgressQuest {
  public:
    // The enum is qualified because the method shares its name and hides it inside the class.
    virtual Harrowdel::OccupantType OccupantType() const = 0;
    virtual std::string GetTitle(kestrel::ILangBase& lang) const = 0;
    // The count is passed in, so the text can be formed for a given number without the quest
    // holding it.
    virtual std::string GetDescription(kestrel::ILangBase& lang, int count) const = 0;
};
class DefeatEnemyProgressQuest : public ProgressQuest, public virtual IDefeatEnemyProgressQuest {
  public:
    // The enum's numeric value goes into the id, so renumbering OccupantType changes the id and
    // loses the match with anything stored under the old one. The call is virtual, which lets the
    // monster and trap quests share this line and still get different ids.
    std::string QuestId() const override { return "dop" + std::to_string(static_cast<int>(OccupantType())); }
};
class DefeatMonstersProgressQuest : public DefeatEnemyProgressQuest {
  public:
    Harrowdel::OccupantType OccupantType() const override { return Harrowdel::OccupantType::Monster; }
    std::string GetTitle(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int count) const override;
};
class DefeatTrapsProgressQuest : public DefeatEnemyProgressQuest {
  public:
    Harrowdel::OccupantType OccupantType() const override { return Harrowdel::OccupantType::Trap; }
    std::string GetTitle(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int count) const override;
};

class ITournamentTierQuest : public virtual IProgressQuest {
  public:
    virtual bool Weekly() const = 0;
};
// The best reward tier reached; a lower tier is better.
class TournamentTierQuest : public ProgressQuest, public virtual ITournamentTierQuest {
  public:
    // The two variants are instances of one class and differ by this flag. It must be set before
    // the id is read, or a weekly quest answers with the id of the other one.
    std::string QuestId() const override { return weekly ? "tt7" : "tt"; }
    // Progress here is a tier number that improves downwards: going from tier 5 to tier 3 is a
    // gain.
    bool Inverted() const override { return true; }
    bool Enabled() const override;
    bool Weekly() const override { return weekly; }

    bool weekly = false;  // set when the quest record builds its list
};

class IWinTournamentQuest : public virtual IProgressQuest {};
class WinTournamentQuest : public ProgressQuest, public virtual IWinTournamentQuest {
  public:
    std::string QuestId() const override { return "wt"; }
    bool Enabled() const override;
};

class IFacebookVisitQuest : public virtual IProgressQuest {};
class FacebookVisitQuest : public ProgressQuest, public virtual IFacebookVisitQuest {
  public:
    std::string QuestId() const override { return "fbv"; }
    bool Enabled() const override;
};

class IDiscordVisitQuest : public virtual IProgressQuest {
  public:
    // Returned by reference, so the list belongs to the quest record and must not be kept beyond
    // it.
    virtual const std::vector<std::string>& Urls() const = 0;
};
class DiscordVisitQuest : public ProgressQuest, public virtual IDiscordVisitQuest {
  public:
    std::string QuestId() const override { return "dcv"; }
    bool Enabled() const override;
    const std::vector<std::string>& Urls() const override { return urls; }

    std::vector<std::string> urls;
};

class IFacebookQuest : public virtual IProgressQuest {};
class FacebookQuest : public ProgressQuest, public virtual IFacebookQuest {
  public:
    std::string QuestId() const override { return "fb"; }
    bool Enabled() const override;
};

class IInviteFriendsQuest : public virtual IProgressQuest {};
class InviteFriendsQuest : public ProgressQuest, public virtual IInviteFriendsQuest {
  public:
    std::string QuestId() const override { return "if"; }
};

class IJoinGuildQuest : public virtual IProgressQuest {};
class JoinGuildQuest : public ProgressQuest, public virtual IJoinGuildQuest {
  public:
    std::string QuestId() const override { return "jg"; }
};

class ITitanTierQuest : public virtual IProgressQuest {};
class TitanTierQuest : public ProgressQuest, public virtual ITitanTierQuest {
  public:
    std::string QuestId() const override { return "titi"; }
};

// The power of one sister die.
class ISistersEmpowermentQuest : public virtual IProgressQuest {
  public:
    virtual const DiceHandle& Dice() const = 0;
};
class SistersEmpowermentQuest : public ProgressQuest, public virtual ISistersEmpowermentQuest {
  public:
    // A fixed id that does not include the die, so two records for different dice would share it.
    std::string QuestId() const override { return "fem"; }
    const DiceHandle& Dice() const override { return dice; }

    DiceHandle dice;
};

// A special event's progress; its id is the event's prefix and the postfix.
class IProgressEventQuest : public virtual IProgressQuest {
  public:
    virtual const std::string& TitleKey() const = 0;
    virtual const std::string& DescriptionKey() const = 0;
};
class ProgressEventQuest : public ProgressQuest, public virtual IProgressEventQuest {
  public:
    // Built like the id of PlayEventLevelQuest, so the prefix must be set first here as well. The
    // two kinds share the event's prefix, and the postfix has to tell them apart.
    std::string QuestId() const override { return IdPrefix() + idPostfix; }
    // Replaces the INT_MAX of ProgressQuest, which brings event progress up among the unique and
    // daily quests: -1003 with priority, -1001 without.
    int Order() const override { return specialEventPriority ? -1003 : -1001; }
    const std::string& TitleKey() const override { return titleKey; }
    const std::string& DescriptionKey() const override { return descriptionKey; }

    std::string idPostfix;
    std::string titleKey;
    std::string descriptionKey;
    bool specialEventPriority = false;
};

// The current recurring event episode's completion; its id is the episode's short key.
class RecurringEventQuest : public ProgressEventQuest {
  public:
    // Ignores the prefix and postfix of the base, so setting them does not affect this id. The
    // order and the text keys are still inherited. The id is empty until Episode is set, and it
    // changes with each new episode.
    std::string QuestId() const override { return Episode; }

    std::string Episode;  // set by the recurring event
};

// ---- Unique quests.

class IClaimOthersQuest : public virtual IUniqueQuest {
  public:
    // A different list from requiredQuests: these are the quests to claim as the goal, while the
    // others are prerequisites. Entries may name a quest by id alone, so the direct reference can
    // be empty.
    virtual const std::vector<UniqueQuestContainer>& QuestsToClaim() const = 0;
};
class ClaimOthersQuest : public UniqueQuest, public virtual IClaimOthersQuest {
  public:
    std::string QuestId() const override { return questId; }
    const std::vector<UniqueQuestContainer>& QuestsToClaim() const override { return questsToClaim; }

    std::vector<UniqueQuestContainer> questsToClaim;
    std::string questId;
};

class ICollectAllDiceQuest : public virtual IUniqueQuest {
  public:
    virtual bool PowerTarget() const = 0;
    virtual int RequiredEvolution() const = 0;
};
class CollectAllDiceQuest : public UniqueQuest, public virtual ICollectAllDiceQuest {
  public:
    std::string QuestId() const override { return questId; }
    bool PowerTarget() const override { return powerTarget; }
    int RequiredEvolution() const override { return requiredEvolution; }

    // Both goals are plain data and independent of each other, so neither field implies a value
    // for the other.
    bool powerTarget = false;
    int requiredEvolution = 0;
    std::string questId;
};

class ICompleteSideMissionQuest : public virtual IUniqueQuest {
  public:
    virtual int CompleteLevel() const = 0;
    virtual ElementType SideMissionElement() const = 0;
};
class CompleteSideMissionQuest : public UniqueQuest, public virtual ICompleteSideMissionQuest {
  public:
    // Throws for an element without a side mission.
    std::string QuestId() const override;
    int CompleteLevel() const override { return completeLevel; }
    ElementType SideMissionElement() const override { return sideMissionElement; }

    int completeLevel = 0;
    // Starts at a real element, where the other element fields start at NoElement, because
    // QuestId() throws when there is no side mission for the element.
    ElementType sideMissionElement = ElementType::Fire;
};

class ICompleteUniqueLevelQuest : public virtual IUniqueQuest {
  public:
    // A full requirement and not a bare level number as in ICompleteSideMissionQuest, because the
    // mode counts as well and QuestId() depends on it.
    virtual const ProgressRequirement& CompleteLevel() const = 0;
};
class CompleteUniqueLevelQuest : public UniqueQuest, public virtual ICompleteUniqueLevelQuest {
  public:
    // Throws for a mode other than normal, hard and tutorial.
    std::string QuestId() const override;
    const ProgressRequirement& CompleteLevel() const override { return completeLevel; }

    ProgressRequirement completeLevel;
};

class IUniqueDiceProgressQuest : public virtual IUniqueQuest {
  public:
    virtual int RequiredLevel() const = 0;
    virtual int RequiredEvolution() const = 0;
};
class UniqueDiceProgressQuest : public UniqueQuest, public virtual IUniqueDiceProgressQuest {
  public:
    // There is no id field in this class, unlike CollectAllDiceQuest, so the id has to be formed
    // in code and designers cannot set it directly.
    std::string QuestId() const override;
    int RequiredLevel() const override { return requiredLevel; }
    int RequiredEvolution() const override { return requiredEvolution; }

    int requiredLevel = 0;
    int requiredEvolution = 0;
};

class IUseSkillUniqueQuest : public virtual IUniqueQuest {};
class UseSkillUniqueQuest : public UniqueQuest, public virtual IUseSkillUniqueQuest {
  public:
    // The class adds no fields, so the id can only rest on constants and on what UniqueQuest
    // already holds.
    std::string QuestId() const override;
};

}  // namespace Harrowdel
