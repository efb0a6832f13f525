/*
 * Assembles the quest list that the quest service works from, once per object. The quest fields
 * come filled from the record; Quests() first stamps the values that depend on which field a quest
 * sits in, then appends the daily quests, the unique quests and the progress quests in that
 * sequence. The same pass gives unique and progress quests their inner order. The result stays in
 * quests_, so a field or an enabled state that changes after the first call no longer affects the
 * list.
 */
#include "game/quests/quest_feature.h"

#include <algorithm>

#include "platform/core/reflect.h"

namespace Harrowdel {

// quests_ is left out because it is derived from these fields.
PLAT_REGISTER(QuestFeature, RunewardLiveFeature, patrolQuest, dailyLevelQuest, fortuneTellerQuest, tournamentQuest,
              dailyTitanQuest, defeatMonsters, defeatItems, defeatEnemies, defeatNightmares, defeatScreamingBones,
              defeatWithSkills, completeNewLevelQuest, playWithDice, useSkills, useSisterSkill, useMisfortuneSkills,
              completeEpisodeQuest, completeHardEpisodeQuest, completeFirstLevelQuest, playerLevelQuest,
              levelUpDiceQuest, evolveDiceQuest, defeatMonstersProgressQuest, defeatTrapsProgressQuest,
              tournamentTierQuest, weeklyTournamentTierQuest, winTournamentQuest, visitFacebookQuest, visitDiscordQuest,
              facebookQuest, inviteFriendsQuest, joinGuildQuest, titanTierQuest, playWithSister, playWithSisterRandom,
              playWithMisfortuneRandom, playMisfortuneAdventure, sistersEmpowerment, levelUpDiceToLevelQuest,
              evolveDiceToTwo, evolveDiceToThree, evolveDiceToFour, evolveDiceToFive, numAdditionalQuests,
              numSisterShardRandomQuests, sisterShardQuestRequirement, uniqueQuests, dailyToaster, repeatingToaster,
              progressToaster);

const std::vector<plat::Ref<Quest>>& QuestFeature::Quests() {
    if (quests_) return *quests_;
    // Both tier fields hold the same record type, so the field alone decides which quest is the
    // weekly one.
    if (weeklyTournamentTierQuest) weeklyTournamentTierQuest->weekly = true;
    if (tournamentTierQuest) tournamentTierQuest->weekly = false;
    // The target belongs to the field, not to the quests present: it advances past an empty field
    // too, so with evolveDiceToThree empty, evolveDiceToFour still gets 4.
    int target = 2;
    for (auto* quest : {&evolveDiceToTwo, &evolveDiceToThree, &evolveDiceToFour, &evolveDiceToFive}) {
        if (*quest) (*quest)->targetEvolution = target;
        ++target;
    }
    // From here on quests_ holds a value, so a nested call to Quests() would return the unfinished
    // list. Nothing below may call it or GetQuest.
    auto& list = quests_.emplace();
    // The fixed fields give at most 43 entries, 20 daily and 23 progress quests, which leaves room
    // for 7 unique ones before the vector has to grow.
    list.reserve(50);
    // Empty and disabled quests are dropped, and a quest reached twice keeps its first place.
    auto add = [&list](const plat::Ref<Quest>& quest) {
        if (quest && quest->Enabled() && std::find(list.begin(), list.end(), quest) == list.end())
            list.push_back(quest);
    };
    // This sequence is the list order, and GetQuest returns the first match: asked for
    // DefeatOccupantQuest it finds defeatMonsters before defeatItems when both are enabled.
    for (const plat::Ref<Quest>& quest : {plat::Ref<Quest>(patrolQuest),
                                          plat::Ref<Quest>(fortuneTellerQuest),
                                          plat::Ref<Quest>(dailyLevelQuest),
                                          plat::Ref<Quest>(tournamentQuest),
                                          plat::Ref<Quest>(defeatMonsters),
                                          plat::Ref<Quest>(defeatItems),
                                          plat::Ref<Quest>(defeatEnemies),
                                          plat::Ref<Quest>(defeatWithSkills),
                                          plat::Ref<Quest>(completeNewLevelQuest),
                                          plat::Ref<Quest>(playWithDice),
                                          plat::Ref<Quest>(useSkills),
                                          plat::Ref<Quest>(dailyTitanQuest),
                                          plat::Ref<Quest>(defeatNightmares),
                                          plat::Ref<Quest>(defeatScreamingBones),
                                          plat::Ref<Quest>(playWithSister),
                                          plat::Ref<Quest>(playWithSisterRandom),
                                          plat::Ref<Quest>(playWithMisfortuneRandom),
                                          plat::Ref<Quest>(playMisfortuneAdventure),
                                          plat::Ref<Quest>(useSisterSkill),
                                          plat::Ref<Quest>(useMisfortuneSkills)})
        add(quest);
    int n = static_cast<int>(uniqueQuests.size());
    for (int i = 0; i < n; ++i) {
        auto& quest = uniqueQuests[static_cast<std::size_t>(i)].quest;
        add(quest);
        // The index counts empty and disabled entries as well: of three entries with the middle
        // one empty, the others get 0 and 2.
        if (quest) quest->innerOrder = i;
    }
    // Progress quests continue after the unique ones. With 5 unique entries, sistersEmpowerment
    // gets 5, completeFirstLevelQuest 6 and titanTierQuest 27.
    int order = n;
    for (const plat::Ref<Quest>& quest : {plat::Ref<Quest>(sistersEmpowerment),
                                          plat::Ref<Quest>(completeFirstLevelQuest),
                                          plat::Ref<Quest>(completeEpisodeQuest),
                                          plat::Ref<Quest>(completeHardEpisodeQuest),
                                          plat::Ref<Quest>(playerLevelQuest),
                                          plat::Ref<Quest>(levelUpDiceQuest),
                                          plat::Ref<Quest>(evolveDiceQuest),
                                          plat::Ref<Quest>(defeatMonstersProgressQuest),
                                          plat::Ref<Quest>(defeatTrapsProgressQuest),
                                          plat::Ref<Quest>(tournamentTierQuest),
                                          plat::Ref<Quest>(weeklyTournamentTierQuest),
                                          plat::Ref<Quest>(winTournamentQuest),
                                          plat::Ref<Quest>(visitFacebookQuest),
                                          plat::Ref<Quest>(visitDiscordQuest),
                                          plat::Ref<Quest>(facebookQuest),
                                          plat::Ref<Quest>(inviteFriendsQuest),
                                          plat::Ref<Quest>(levelUpDiceToLevelQuest),
                                          plat::Ref<Quest>(evolveDiceToTwo),
                                          plat::Ref<Quest>(evolveDiceToThree),
                                          plat::Ref<Quest>(evolveDiceToFour),
                                          plat::Ref<Quest>(evolveDiceToFive),
                                          plat::Ref<Quest>(joinGuildQuest),
                                          plat::Ref<Quest>(titanTierQuest)}) {
        add(quest);
        // A disabled quest gets its number too, although it is not in the list.
        if (quest) quest->innerOrder = order;
        // Advances for an empty field as well, so leaving one quest out does not shift the numbers
        // of those after it.
        ++order;
    }
    return list;
}

}  // namespace Harrowdel
