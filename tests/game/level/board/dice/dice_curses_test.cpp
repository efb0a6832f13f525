// Curses: laid at once on free dice, at most five, aged in one ready-dice phase and lifted in the next.
#include "game/level/board/dice/dice_curses.h"

#include <gtest/gtest.h>

#include "dice_fixture.h"

namespace Harrowdel::testing {
namespace {

// A curse skill's data.
struct CurseSkill : ICurseDice {
    int curses = 3;
    int Curses() const override { return curses; }
    float ChainEffectDelay() const override { return 0.1f; }
    plat::Ref<IEffect> ChainEffect() const override { return {}; }
};

class DiceCursesTest : public DiceFixture {
  protected:
    void SetUp() override {
        DiceFixture::SetUp();
        MakeDice({"Critter", "Critter", "Critter", "Critter", "Orc", "Cyclops"});
        auto starter = plat::GameObject::Create("Routines")->AddComponent<kestrel::context::CoroutineStarter>();
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        binder->Bind<CurseDiceController>().ToSingleton();
        curses = binder->GetInstance<CurseDiceController>();
    }
    int Cursed() {
        return static_cast<int>(std::ranges::count_if(*dice, [](const auto& die) { return die->Cursed(); }));
    }
    // The ready-dice phase's pass over the dice.
    void ReadyDice() {
        for (const auto& die : *dice) curses->RemoveCurse(die);
    }

    plat::Ref<CurseDiceController> curses;
};

TEST_F(DiceCursesTest, CursesLastAWholeTurnAndNeverPassFive) {
    CurseSkill skill;
    auto chained = curses->AddCurses(skill);
    EXPECT_EQ(Cursed(), 3);
    for (const auto& die : *dice) EXPECT_EQ(die->Cursed(), die->Is(DiceState::Cursed));
    EXPECT_TRUE(chained->IsPending());
    ASSERT_TRUE(FramesUntil([&] { return chained->IsResolved(); }));

    ReadyDice();  // aged: still cursed through the next turn
    EXPECT_EQ(Cursed(), 3);
    skill.curses = 3;
    EXPECT_TRUE(curses->AddCurses(skill)->IsPending());
    EXPECT_EQ(Cursed(), 5);  // two more only
    EXPECT_TRUE(curses->CursesFull());
    EXPECT_TRUE(curses->AddCurses(skill)->IsResolved());
    ReadyDice();  // the first three lifted, the two newer aged
    EXPECT_EQ(Cursed(), 2);

    curses->AddCurse();
    curses->RemoveAllCurses();
    EXPECT_EQ(Cursed(), 0);
    EXPECT_FALSE(curses->RemoveCurse((*dice)[0]));
}

}  // namespace
}  // namespace Harrowdel::testing
