/*
 * Fills an injection binder with pairs of a tutorial record class and the executor class that
 * plays its script. Only the binder is touched: no executor is created and no script runs during
 * the call. The key is the record's type id, so a script can be looked up from a record without a
 * switch over the kinds of tutorial. The headers above have to bring the class definitions, since
 * typeid does not accept a class that is only declared.
 */
#include "game/tutorials/meta/meta_tutorial_executors.h"

#include "game/tutorials/meta/button_tutorials.h"
#include "game/tutorials/meta/level_up_tutorial.h"
#include "game/tutorials/meta/map_guidance_tutorials.h"
#include "game/tutorials/meta/patrol_tutorial.h"
#include "game/tutorials/meta/prelevel_tutorials.h"
#include "game/tutorials/meta/shard_tutorial.h"
#include "game/tutorials/meta/team_tutorials.h"
#include "game/tutorials/meta/wyrdlot_tutorial.h"

namespace Harrowdel {

// typeid of a class name stands for exactly that class, so a binding made for a base record class
// does not match the type id of a class derived from it. A new record class therefore needs a line
// of its own here, with its executor's header among the includes.
void BindMetaTutorialExecutors(plat::InjectionBinder& binder) {
    binder.Bind(typeid(LevelUpTutorial)).To<LevelUpTutorialExecutor>();
    binder.Bind(typeid(PlayLevelTutorial)).To<PlayLevelTutorialExecutor>();
    binder.Bind(typeid(FortuneTellerTutorial)).To<FortuneTellerTutorialExecutor>();
    binder.Bind(typeid(WyrdlotTutorial)).To<WyrdlotTutorialExecutor>();
    binder.Bind(typeid(WyrdlotRemindTutorial)).To<WyrdlotRemindTutorialExecutor>();
    binder.Bind(typeid(DiceSelectedTutorial)).To<DiceSelectedTutorialExecutor>();
    binder.Bind(typeid(FortunesFavorTutorial)).To<FortunesFavorTutorialExecutor>();
    binder.Bind(typeid(TournamentTutorial)).To<TournamentTutorialExecutor>();
    binder.Bind(typeid(DailyLevelTutorial)).To<DailyLevelTutorialExecutor>();
    binder.Bind(typeid(CalendarTutorial)).To<CalendarTutorialExecutor>();
    binder.Bind(typeid(QuestTutorial)).To<QuestTutorialExecutor>();
    binder.Bind(typeid(SideMissionsButtonTutorial)).To<SideMissionsButtonTutorialExecutor>();
    binder.Bind(typeid(NightmareUnlockedTutorial)).To<NightmareUnlockedTutorialExecutor>();
    binder.Bind(typeid(NormalUnlockedTutorial)).To<NormalUnlockedTutorialExecutor>();
    binder.Bind(typeid(NightmarePrelevelTutorial)).To<NightmarePrelevelTutorialExecutor>();
    binder.Bind(typeid(ShardTutorial)).To<ShardTutorialExecutor>();
    // The key is the concrete record class, while the executor itself is written against the
    // interface IPatrolTutorial.
    binder.Bind(typeid(PatrolTutorial)).To<PatrolTutorialExecutor>();
    binder.Bind(typeid(GuildWidgetTutorial)).To<GuildWidgetTutorialExecutor>();
    // TitanBattleMetaTutorial: bound with the meta tutorials, beside the titans' screens that it teaches.
    binder.Bind(typeid(RemovedBestDiceTutorial)).To<RemovedBestDiceTutorialExecutor>();
    binder.Bind(typeid(TwoDiceSlotsTutorial)).To<TwoDiceSlotsTutorialExecutor>();
    binder.Bind(typeid(LoweredTeamPowerTutorial)).To<LoweredTeamPowerTutorialExecutor>();
    binder.Bind(typeid(FFNotMatchingTutorial)).To<FFNotMatchingTutorialExecutor>();
    binder.Bind(typeid(TeamPowerTutorial)).To<TeamPowerTutorialExecutor>();
    binder.Bind(typeid(SisterDieTutorial)).To<SisterDieTutorialExecutor>();
    binder.Bind(typeid(SisterDieShardTutorial)).To<SisterDieShardTutorialExecutor>();
    binder.Bind(typeid(RemovedDiceTutorial)).To<RemovedDiceTutorialExecutor>();
    binder.Bind(typeid(ReturnedDiceTutorial)).To<ReturnedDiceTutorialExecutor>();
}

}  // namespace Harrowdel
