// The quest assets that the quest record holds and orders. Each type's own progress rules belong to the quests;
// here every quest has its switch and its inner order, and the few flags the record sets.
#pragma once

#include <string>

#include "platform/core/object.h"

namespace Harrowdel {

class Quest : public plat::Object {
  public:
    bool Enabled() const { return enabled; }
    // The quest's place among the unique and progress quests.
    int InnerOrder() const { return innerOrder; }
    void SetInnerOrder(int order) { innerOrder = order; }

    // TODO(quests): each type's goal, counters and rewards arrive with the quests.
    std::string id;
    bool enabled = true;
    int innerOrder = 0;
};

// The quest types the record names; the definitions carry only what the record reads.
class PatrolQuest : public Quest {};
class DailyLevelQuest : public Quest {};
class FortuneTellerQuest : public Quest {};
class TournamentQuest : public Quest {};
class DailyTitanQuest : public Quest {};
class DefeatOccupantQuest : public Quest {};
class DefeatWithSkillsQuest : public Quest {};
class CompleteLevelQuest : public Quest {};
class PlayWithDiceQuest : public Quest {};
class UseSkillsQuest : public Quest {};
class CompleteEpisodeQuest : public Quest {};
class CompleteHardEpisodeQuest : public Quest {};
class CompleteFirstLevelQuest : public Quest {};
class PlayerLevelQuest : public Quest {};
class LevelUpDiceQuest : public Quest {};
class EvolveDiceQuest : public Quest {};
class DefeatMonstersProgressQuest : public Quest {};
class DefeatTrapsProgressQuest : public Quest {};
class TournamentTierQuest : public Quest {
  public:
    bool weekly = false;
};
class WinTournamentQuest : public Quest {};
class FacebookVisitQuest : public Quest {};
class DiscordVisitQuest : public Quest {};
class FacebookQuest : public Quest {};
class InviteFriendsQuest : public Quest {};
class JoinGuildQuest : public Quest {};
class TitanTierQuest : public Quest {};
class PlayWithSisterQuest : public Quest {};
class PlaySideMissionLevelQuest : public Quest {};
class SistersEmpowermentQuest : public Quest {};
class LevelUpDiceToLevelQuest : public Quest {};
class EvolveDiceToRankQuest : public Quest {
  public:
    int targetEvolution = 0;
};

// A one-time quest with its id.
struct UniqueQuestContainer {
    plat::Ref<Quest> quest;

    const plat::Ref<Quest>& GetQuest() const { return quest; }
    std::string QuestId() const { return quest ? quest->id : std::string(); }
};

}  // namespace Harrowdel
