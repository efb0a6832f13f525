// The shields highlight over real dice and the real battle rules: the shields of a turn come in one grant as the last
// shield die's effect arrives, cursed dice give none, and a defence of 0 ends the phase instead of holding it.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/phases/highlight_phases.h"
#include "game/level/phases/monster_skill_phase.h"
#include "tests/game/level/board/board_fixture.h"
#include "tests/game/level/phases/phase_fakes.h"

namespace Harrowdel::testing {
namespace {

class ShieldsHighlightTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        shield.faceName = "Shield";
        skillPhase = plat::New<MonsterSkillPhase>();
        recorder_ = plat::New<TargetRecorder>();
        bar = plat::GameObject::Create("HealthBar")->AddComponent<ShieldBar>();
        phase = plat::New<ShieldsHighlightPhase>();
        starter = plat::GameObject::Create("Starter")->AddComponent<kestrel::context::CoroutineStarter>();
    }

    // The phase's executor at the given defence.
    plat::Ref<ShieldsHighlightPhaseExecutor> Executor(int defence) {
        auto rules = plat::New<BattleRules>();
        rules->gridController.Set(model);
        rules->skillPhase.Set(plat::Ref<IMonsterSkillPhase>(skillPhase));
        rules->levelStrength.Set(plat::Ref<ILevelStrength>(plat::New<LevelStrength>(0.0f, 3, 30, defence, 1.0f, 0)));
        auto executor = plat::New<ShieldsHighlightPhaseExecutor>();
        executor->gameRecorder.Set(plat::Ref<IGameRecorder>(recorder_));
        executor->healthBar.Set(plat::Ref<IHealthBar>(bar));
        executor->battleRules.Set(plat::Ref<IBattleRules>(rules));
        executor->SetExecutable(plat::Ref<IExecutable>(plat::Ref<IShieldsHighlightPhase>(phase)));
        keep.push_back(rules);
        return executor;
    }

    // A die whose six faces are shields.
    void ShieldDie(DiceState state = DiceState::Rolled) {
        auto object = plat::GameObject::Create("Die");
        for (int i = 0; i < 6; ++i) {
            auto face = plat::GameObject::Create("Face");
            face->Transform().SetParent(&object->Transform(), false);
            face->AddComponent<FaceView>()->SetFace(&shield);
        }
        plat::Ref<DiceView> die = object->AddComponent<DiceView>();
        die->SetResult(plat::New<RandomDiceResult>(1));
        die->SetState(state);
        recorder_->dice.push_back(plat::Ref<IDiceView>(die));
    }

    FaceVariant shield;
    plat::Ref<MonsterSkillPhase> skillPhase;
    plat::Ref<TargetRecorder> recorder_;
    plat::Ref<ShieldBar> bar;
    plat::Ref<ShieldsHighlightPhase> phase;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    std::vector<plat::Ref<BattleRules>> keep;
};

TEST_F(ShieldsHighlightTest, TheTurnsShieldsComeInOneGrantOfDefenceTimesTheUncursedShieldDice) {
    struct Case {
        int defence;
        int granted;
    };
    for (const Case& c : {Case{2, 6}, Case{0, 0}}) {
        SCOPED_TRACE(c.defence);
        recorder_->dice.clear();
        bar->shields = 0;
        bar->grants.clear();
        bar->aimed = 0;
        for (int i = 0; i < 3; ++i) ShieldDie();
        ShieldDie(DiceState::Cursed);
        plat::Ref<ShieldsHighlightPhaseExecutor> executor = Executor(c.defence);
        ASSERT_TRUE(executor->Intercept());
        auto run = starter->Start(executor->Start());
        // A defence of 0 grants nothing, and the phase must still end.
        for (int i = 0; i < 10 && run->IsRunning(); ++i) Frames(1);
        EXPECT_FALSE(run->IsRunning());
        EXPECT_EQ(bar->grants, std::vector<int>{c.granted});
        EXPECT_EQ(bar->aimed, 3);
    }
}

}  // namespace
}  // namespace Harrowdel::testing
