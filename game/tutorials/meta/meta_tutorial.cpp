/*
 * Registers the meta tutorial records with the platform's reflection, each entry giving the class,
 * its base and the member fields it adds. An entry has to agree with the class declared in the
 * header, since the names are those of real members. Fields of a base are left to the base's own
 * entry.
 */
#include "game/tutorials/meta/meta_tutorial.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(MetaTutorial, Tutorial, forceShow, handDelay);
// The subclasses below don't repeat forceShow and handDelay, which MetaTutorial lists for them.
PLAT_REGISTER(WyrdlotTutorial, MetaTutorial, playLevelInfoPos, selectDiceInfoPos, gachaExitHandRotation,
              gachaHandOffset, pressGacha, playLevel, pressDice);
PLAT_REGISTER(LevelUpTutorial, MetaTutorial, handRotation, requiredDice);
PLAT_REGISTER(DiceSelectedTutorial, MetaTutorial, slotIndex);
PLAT_REGISTER(FortunesFavorTutorial, MetaTutorial, fortunesFavorMessage, fortunesFavorMessageLocation);
PLAT_REGISTER(TwoDiceSlotsTutorial, MetaTutorial, slotIndices);
PLAT_REGISTER(TeamPowerTutorial, MetaTutorial, minNotMax, relativePower);
PLAT_REGISTER(PlayLevelTutorial, MetaTutorial);
PLAT_REGISTER(NormalUnlockedTutorial, MetaTutorial);
PLAT_REGISTER(NightmareUnlockedTutorial, MetaTutorial);
PLAT_REGISTER(FortuneTellerTutorial, MetaTutorial);
PLAT_REGISTER(GuildWidgetTutorial, MetaTutorial);
PLAT_REGISTER(TournamentTutorial, MetaTutorial);
PLAT_REGISTER(WyrdlotRemindTutorial, MetaTutorial);
PLAT_REGISTER(FFNotMatchingTutorial, MetaTutorial);
PLAT_REGISTER(LoweredTeamPowerTutorial, MetaTutorial);
PLAT_REGISTER(NightmarePrelevelTutorial, MetaTutorial);
PLAT_REGISTER(RemovedBestDiceTutorial, MetaTutorial);
PLAT_REGISTER(ShardTutorial, MetaTutorial);
PLAT_REGISTER(QuestTutorial, MetaTutorial);
PLAT_REGISTER(PatrolTutorial, MetaTutorial);
PLAT_REGISTER(CalendarTutorial, MetaTutorial);
PLAT_REGISTER(DailyLevelTutorial, MetaTutorial);
PLAT_REGISTER(SideMissionsButtonTutorial, MetaTutorial);
// No field marks this as an adventure's tutorial: that answer is fixed in the class by its
// IsSideMissionTutorial override.
PLAT_REGISTER(RemovedDiceTutorial, MetaTutorial);
PLAT_REGISTER(ReturnedDiceTutorial, MetaTutorial, sideMissionType, sideMissionLevel);
PLAT_REGISTER(SisterDieTutorial, MetaTutorial);
// The container itself is the data here; QuestId() asks it for the id on each call.
PLAT_REGISTER(SisterDieShardTutorial, MetaTutorial, quest);
PLAT_REGISTER(TitanBattleMetaTutorial, MetaTutorial, titanBattleMessage, titanBattleMessageLocation);

}  // namespace Harrowdel
