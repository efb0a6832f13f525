// The ready-dice phase over real dice and the real curse controller: a curse laid in one turn ages in the next
// ready-dice phase and is lifted in the one after, and a die whose curse is lifted is readied with the others.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/level/board/dice/dice_curses.h"
#include "game/level/phases/dice_phases.h"
#include "tests/game/level/board/dice/dice_fixture.h"

namespace Harrowdel::testing {
namespace {

struct TwoCurses : ICurseDice {
    int Curses() const override { return 2; }
    float ChainEffectDelay() const override { return 0.0f; }
    plat::Ref<IEffect> ChainEffect() const override { return {}; }
};

class ReadyDicePhaseTest : public DiceFixture {
  protected:
    void SetUp() override {
        DiceFixture::SetUp();
        MakeDice({"Critter", "Critter", "Critter", "Critter", "Orc", "Cyclops"});
        starter = plat::GameObject::Create("Routines")->AddComponent<kestrel::context::CoroutineStarter>();
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        binder->Bind<CurseDiceController>().ToSingleton();
        curses = binder->GetInstance<CurseDiceController>();
        binder->Bind<ICurseDiceController>().ToValue(plat::Ref<ICurseDiceController>(curses));
        phase = plat::New<ReadyDicePhase>();
        binder->Bind<ReadyDicePhaseExecutor>().ToSingleton();
        executor = binder->GetInstance<ReadyDicePhaseExecutor>();
        executor->SetExecutable(plat::Ref<IExecutable>(plat::Ref<IReadyDicePhase>(phase)));
    }

    // One run of the phase, with every die at rest first as a turn leaves them; false if it never ends.
    bool Run() {
        for (const auto& die : *dice)
            if (!die->Cursed()) die->SetState(DiceState::Resting);
        auto run = starter->Start(executor->Start());
        for (int i = 0; i < 50 && run->IsRunning(); ++i) Frames(1);
        return !run->IsRunning();
    }

    std::vector<plat::Ref<IDiceView>> CursedDice() const {
        std::vector<plat::Ref<IDiceView>> result;
        for (const auto& die : *dice)
            if (die->Cursed()) result.push_back(die);
        return result;
    }

    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<CurseDiceController> curses;
    plat::Ref<ReadyDicePhase> phase;
    plat::Ref<ReadyDicePhaseExecutor> executor;
};

TEST_F(ReadyDicePhaseTest, ADieWhoseCurseIsLiftedIsReadiedAndAStillCursedOneDoesNotHoldThePhase) {
    const TwoCurses skill;
    auto laid = curses->AddCurses(skill);
    ASSERT_TRUE(FramesUntil([&] { return laid->IsResolved(); }));
    const std::vector<plat::Ref<IDiceView>> cursed = CursedDice();
    ASSERT_EQ(cursed.size(), 2u);

    // The next turn: the curses age and still hold their dice; the phase ends all the same.
    ASSERT_TRUE(Run());
    for (const auto& die : *dice) {
        const bool wasCursed = std::find(cursed.begin(), cursed.end(), die) != cursed.end();
        EXPECT_EQ(die->State(), wasCursed ? DiceState::Cursed : DiceState::Ready);
    }

    // The turn after: the curses are lifted, and their dice come ready with the rest.
    ASSERT_TRUE(Run());
    EXPECT_TRUE(CursedDice().empty());
    for (const auto& die : *dice) EXPECT_EQ(die->State(), DiceState::Ready);
}

}  // namespace
}  // namespace Harrowdel::testing
