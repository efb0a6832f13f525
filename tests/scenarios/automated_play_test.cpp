// Levels that play themselves, through the real game: level parameters that name the scripted roller play the level's
// scripted turns, their forced faces and skill shots, and win through the level-end cheat where a turn says so; the
// automated run's parameters leave the level to the auto-play roller alone, which rolls every turn untouched.
#if HARROWDEL_CHEATS

#include <gtest/gtest.h>

#include "framework/engine/level_loader.h"
#include "game/cheats/auto_roller.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/level/board/dice/auto_play.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/player/sync/player_loader.h"
#include "tests/scenarios/level_scenario.h"
#include "tools/drive/level_play.h"
#include "tools/drive/level_runs.h"

namespace Harrowdel {
namespace {

// A map level's parameters whose roller is the scripted one.
class ScriptedParameters : public LevelParameters {
  public:
    ScriptedParameters()
        : LevelParameters(plat::Ref<ILevelChallenge>(plat::New<DefaultChallenge>(false)), 1.0f, true, std::nullopt,
                          std::nullopt) {}
    std::string DiceRollerType() const override { return "AutoRoller"; }
};

Rolls Swords() {
    Rolls turn;
    turn.face1 = turn.face2 = turn.face3 = turn.face4 = turn.face5 = turn.face6 = FaceType::Sword;
    return turn;
}

class AutomatedPlay : public LevelScenario {
  protected:
    AutomatedPlay() : LevelScenario("automated-play") {}

    void SetUp() override {
        ASSERT_EQ(
            Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\ntap Login/Play\n"), 0)
            << out_.str();
        ASSERT_TRUE(Until([this] {
            return (Scenes().IsLoaded("FirstTimeFlow") || Scenes().IsLoaded("Meta")) &&
                   Root().GetInstance<SyncablePlayerPromise>()->IsResolved();
        }));
        ASSERT_NO_FATAL_FAILURE(CountThroughTutorials());
        std::vector<Drive::PlayableLevel> found = Drive::FindLevel(Root(), "Trials/SwordsAndShields");
        ASSERT_EQ(found.size(), 1u);
        board_ = found.front();
        scripted_ = board_.level->rolls.list;
    }
    // The level record is the content's own, shared by the process: its script goes back as it was.
    void TearDown() override {
        if (board_.level) board_.level->rolls.list = scripted_;
    }

    // Enters the trial board with three dice under these parameters.
    void Enter(plat::Ref<ILevelParameters> parameters) {
        parameters->SetDice({Dice("Knight", 1, 1, 0), Dice("Wizard", 1, 1, 1), Dice("Orc", 1, 1, 2)});
        auto meta = Root().GetInstance<IMetaRecorder>();
        meta->SelectLevel(LevelType::Sagamap, board_.level, parameters, 0, board_.episode);
        meta->SetIsEnteringLevel(true);
        Root().GetInstance<kestrel::engine::IEngineLevelLoader>()->Load("LoadingScreen", false);
        ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Main") && InRollPhase(); }, 3600))
            << "the level never reached its roll phase\n"
            << out_.str();
    }

    Drive::PlayableLevel board_;
    std::vector<Rolls> scripted_;
};

// Six swords fell the sentry and the goblin that falls in; six more finish the board. Nobody touches the dice.
TEST_F(AutomatedPlay, TheScriptedRollerPlaysTheLevelsTurnsAndWins) {
    board_.level->rolls.list = {Swords(), Swords(), Swords()};
    ASSERT_NO_FATAL_FAILURE(Enter(plat::New<ScriptedParameters>()));
    auto roller = plat::Cast<Cheat::AutoRoller>(Level().GetInstance<ISwipeRoller>());
    ASSERT_TRUE(roller) << "the parameters' roller is not the level's";
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 3600)) << "the script did not win\n" << out_.str();
    Shot("scripted_roller_win");
    EXPECT_EQ(roller->Rolls(), 2) << "two scripted turns win the board; the third is never played";
    EXPECT_EQ(out_.str().find("not completed after autoroller finished"), std::string::npos);
}

// A turn that says it wins: the level-end cheat clears the board, and the turn's one roll, no scripted one, ends the
// level on the win.
TEST_F(AutomatedPlay, AScriptedTurnThatWinsHasTheCheatClearTheBoard) {
    Rolls win;
    win.autoWin = true;
    board_.level->rolls.list = {win};
    ASSERT_NO_FATAL_FAILURE(Enter(plat::New<ScriptedParameters>()));
    auto roller = plat::Cast<Cheat::AutoRoller>(Level().GetInstance<ISwipeRoller>());
    ASSERT_TRUE(roller);
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 3600)) << "the cheat did not win\n" << out_.str();
    EXPECT_EQ(roller->Rolls(), 0);
}

// The automated run's parameters: the auto-play roller alone plays, turn after turn, until the board is won (a
// loss loads the level again); the level drops no loot.
TEST_F(AutomatedPlay, TheAutomatedRunPlaysEveryTurnByItself) {
    auto parameters = plat::New<MonkeyLevelParameters>();
    EXPECT_FALSE(parameters->SendAnalytics());
    ASSERT_NO_FATAL_FAILURE(Enter(parameters));
    auto roller = plat::Cast<MonkeyRoller>(Level().GetInstance<ISwipeRoller>());
    ASSERT_TRUE(roller) << "the automated run's roller is not the auto-play roller";
    EXPECT_TRUE(roller->Active());
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 20000)) << "the run never won\n" << out_.str();
    EXPECT_GE(plat::Cast<MonkeyRoller>(Level().GetInstance<ISwipeRoller>())->AutoPlayTurns(), 1);
}

}  // namespace
}  // namespace Harrowdel

#endif
