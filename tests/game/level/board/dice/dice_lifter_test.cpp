// Dice move with their state: ready dice float and sway, locked ones sit, examined ones rise, rolling stops it all.
#include "game/level/board/dice/dice_lifter.h"

#include <gtest/gtest.h>

#include "dice_fixture.h"

namespace Harrowdel::testing {
namespace {

class DiceLifterTest : public DiceFixture {
  protected:
    void SetUp() override {
        DiceFixture::SetUp();
        MakeDice({"Orc", "Critter"});
        for (const auto& die : *dice) die->SetState(DiceState::Resting);
        binder->Bind<IDiceSwayer>().To<DiceSwayer>().ToSingleton();
        binder->Bind<DiceLifter>().ToSingleton();
        lifter = binder->GetInstance<DiceLifter>();
        swayer = plat::Cast<DiceSwayer>(binder->GetInstance<IDiceSwayer>());
        for (const auto& die : *dice) lifter->Register(die);
    }
    float Height(int die) { return (*dice)[die]->GameObject().Transform().LocalPosition().y; }

    plat::Ref<DiceLifter> lifter;
    plat::Ref<DiceSwayer> swayer;
};

TEST_F(DiceLifterTest, AReadyDieFloatsAndSwaysALockedOneSitsAndRollingStopsBoth) {
    plat::Ref<IDiceView> orc = (*dice)[0];
    orc->SetState(DiceState::Ready);
    EXPECT_TRUE(lifter->VerticalMovement());
    ASSERT_TRUE(FramesUntil([&] { return !lifter->VerticalMovement(); }));
    EXPECT_TRUE(swayer->Swaying(orc));
    EXPECT_GE(Height(0), 0.35f - 0.14f);  // the ready height, less a sway's dip at most
    EXPECT_LE(Height(0), 0.5f);

    // Examining a locked die lifts it by the examination height and a ready height more.
    orc->SetState(DiceState::Locked);
    EXPECT_FALSE(swayer->Swaying(orc));
    ASSERT_TRUE(FramesUntil([&] { return !lifter->VerticalMovement(); }));
    EXPECT_NEAR(Height(0), 0.0f, 1e-4f);
    auto examined = orc->SetStateAsync(DiceState::Examined);
    ASSERT_TRUE(FramesUntil([&] { return examined->IsResolved(); }));
    EXPECT_GE(Height(0), 2.5f + 0.35f - 1e-4f);

    orc->SetState(DiceState::Ready);
    Frames(2);
    orc->SetState(DiceState::Rolling);
    EXPECT_FALSE(lifter->VerticalMovement());
    EXPECT_FALSE(swayer->Swaying(orc));
    // A die that is no longer registered stays where it is.
    lifter->Unregister((*dice)[1]);
    (*dice)[1]->SetState(DiceState::Ready);
    EXPECT_FALSE(lifter->VerticalMovement());
}

TEST_F(DiceLifterTest, HeightsCountFromTheDiesOwnRow) {
    // A die of the tray's front row floats, sits and rises above its own place, never on the back row's line.
    plat::Ref<IDiceView> orc = (*dice)[0];
    const float row = -1.16f;
    orc->GameObject().Transform().SetLocalPosition({-3.0f, row, 0.0f});
    orc->SetOriginalPosition({-3.0f, row, 0.0f});
    orc->SetState(DiceState::Ready);
    ASSERT_TRUE(FramesUntil([&] { return !lifter->VerticalMovement(); }));
    EXPECT_GE(Height(0), row + 0.35f - 0.14f);
    EXPECT_LE(Height(0), row + 0.5f);
    orc->SetState(DiceState::Locked);
    ASSERT_TRUE(FramesUntil([&] { return !lifter->VerticalMovement(); }));
    EXPECT_NEAR(Height(0), row, 1e-4f);
    auto examined = orc->SetStateAsync(DiceState::Examined);
    ASSERT_TRUE(FramesUntil([&] { return examined->IsResolved(); }));
    EXPECT_GE(Height(0), row + 2.5f + 0.35f - 1e-4f);
}

}  // namespace
}  // namespace Harrowdel::testing
