// The quest record: every quest definition, the quest counts and the toast templates, and the ordered list of
// enabled quests that the quest service works from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "framework/io/resource_handle.h"
#include "game/data/runeward_live_feature.h"
#include "game/quests/quest_records.h"

namespace Harrowdel {

// Keeps the quest definitions as named fields and shows them to the game through an interface of
// toasts, counts and one assembled list. The getters read the fields directly, while Quests()
// builds the list on its first call and keeps it. GetQuest searches that list by type, so it can
// trigger the build and finds enabled quests only. Code that needs the values stamped during the
// build, such as a tier quest's weekly flag, must let Quests() run first.
class IQuestFeature;

class IQuestFeature {
  public:
    virtual ~IQuestFeature() = default;
    virtual const ToasterViewHandle& DailyToaster() const = 0;
    virtual const ToasterViewHandle& RepeatingToaster() const = 0;
    virtual const ToasterViewHandle& ProgressToaster() const = 0;
    virtual int NumAdditionalQuests() const = 0;
    // The enabled quests in the quest service's order; built on the first read.
    virtual const std::vector<plat::Ref<Quest>>& Quests() = 0;
    virtual int NumSisterShardRandomQuests() const = 0;
    virtual std::string SisterShardQuestRequirement() const = 0;

    // The first listed quest that is a Q, or empty.
    template <class Q>
    plat::Ref<Q> GetQuest() {
        // Where several fields share a type, the list order decides: for TournamentTierQuest the
        // tournamentTierQuest field comes before the weekly one.
        for (auto& quest : Quests())
            if (auto typed = plat::Cast<Q>(quest)) return typed;
        // Also reached when the record has such a quest but it was disabled as the list was built.
        return {};
    }
};

// The getters that return references point into this object, so what they return lasts no longer
// than the record.
class QuestFeature : public RunewardLiveFeature, public IQuestFeature {
  public:
    using ToasterViewHandle = Harrowdel::ToasterViewHandle;

    const ToasterViewHandle& DailyToaster() const override { return dailyToaster; }
    const ToasterViewHandle& RepeatingToaster() const override { return repeatingToaster; }
    const ToasterViewHandle& ProgressToaster() const override { return progressToaster; }
    int NumAdditionalQuests() const override { return numAdditionalQuests; }
    const std::vector<plat::Ref<Quest>>& Quests() override;
    int NumSisterShardRandomQuests() const override { return numSisterShardRandomQuests; }
    // Taken from the linked quest if there is one, else from the id written in the container.
    std::string SisterShardQuestRequirement() const override { return sisterShardQuestRequirement.QuestId(); }

    // Any of these quest fields may be empty. Their order here is not the list order:
    // fortuneTellerQuest comes before dailyLevelQuest in Quests().
    plat::Ref<PatrolQuest> patrolQuest;
    plat::Ref<DailyLevelQuest> dailyLevelQuest;
    plat::Ref<FortuneTellerQuest> fortuneTellerQuest;
    plat::Ref<TournamentQuest> tournamentQuest;
    plat::Ref<DailyTitanQuest> dailyTitanQuest;
    // These five share one type and are told apart by the id in each record.
    plat::Ref<DefeatOccupantQuest> defeatMonsters;
    plat::Ref<DefeatOccupantQuest> defeatItems;
    plat::Ref<DefeatOccupantQuest> defeatEnemies;
    plat::Ref<DefeatOccupantQuest> defeatNightmares;
    plat::Ref<DefeatOccupantQuest> defeatScreamingBones;
    plat::Ref<DefeatWithSkillsQuest> defeatWithSkills;
    plat::Ref<CompleteLevelQuest> completeNewLevelQuest;
    plat::Ref<PlayWithDiceQuest> playWithDice;
    plat::Ref<UseSkillsQuest> useSkills;
    plat::Ref<UseSkillsQuest> useSisterSkill;
    plat::Ref<UseSkillsQuest> useMisfortuneSkills;
    // From here through titanTierQuest the fields hold progress quests, which Quests() numbers
    // after the unique ones.
    plat::Ref<CompleteEpisodeQuest> completeEpisodeQuest;
    plat::Ref<CompleteHardEpisodeQuest> completeHardEpisodeQuest;
    plat::Ref<CompleteFirstLevelQuest> completeFirstLevelQuest;
    plat::Ref<PlayerLevelQuest> playerLevelQuest;
    plat::Ref<LevelUpDiceQuest> levelUpDiceQuest;
    plat::Ref<EvolveDiceQuest> evolveDiceQuest;
    plat::Ref<DefeatMonstersProgressQuest> defeatMonstersProgressQuest;
    plat::Ref<DefeatTrapsProgressQuest> defeatTrapsProgressQuest;
    // The weekly flag of this and the next field is set by Quests() and is not read from the
    // record.
    plat::Ref<TournamentTierQuest> tournamentTierQuest;
    plat::Ref<TournamentTierQuest> weeklyTournamentTierQuest;
    plat::Ref<WinTournamentQuest> winTournamentQuest;
    plat::Ref<FacebookVisitQuest> visitFacebookQuest;
    plat::Ref<DiscordVisitQuest> visitDiscordQuest;
    plat::Ref<FacebookQuest> facebookQuest;
    plat::Ref<InviteFriendsQuest> inviteFriendsQuest;
    plat::Ref<JoinGuildQuest> joinGuildQuest;
    plat::Ref<TitanTierQuest> titanTierQuest;
    plat::Ref<PlayWithSisterQuest> playWithSister;
    plat::Ref<PlayWithSisterQuest> playWithSisterRandom;
    plat::Ref<PlayWithSisterQuest> playWithMisfortuneRandom;
    plat::Ref<PlaySideMissionLevelQuest> playMisfortuneAdventure;
    // A progress quest again, and the first to be numbered after the unique quests.
    plat::Ref<SistersEmpowermentQuest> sistersEmpowerment;
    plat::Ref<LevelUpDiceToLevelQuest> levelUpDiceToLevelQuest;
    // Quests() sets the target evolution of these four to 2, 3, 4 and 5 by field.
    plat::Ref<EvolveDiceToRankQuest> evolveDiceToTwo;
    plat::Ref<EvolveDiceToRankQuest> evolveDiceToThree;
    plat::Ref<EvolveDiceToRankQuest> evolveDiceToFour;
    plat::Ref<EvolveDiceToRankQuest> evolveDiceToFive;

    int numAdditionalQuests = 0;
    int numSisterShardRandomQuests = 0;
    // May link a quest or carry just an id.
    UniqueQuestContainer sisterShardQuestRequirement;
    // The unique quests; a quest's place here is its inner order.
    std::vector<UniqueQuestContainer> uniqueQuests;
    ToasterViewHandle dailyToaster;
    ToasterViewHandle repeatingToaster;
    ToasterViewHandle progressToaster;

  private:
    // Unset means not built yet, which differs from a built list that is empty, so a record
    // without enabled quests is not assembled again on each call.
    std::optional<std::vector<plat::Ref<Quest>>> quests_;
};

}  // namespace Harrowdel
