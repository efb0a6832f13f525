// Scripted rolls: the forcer gives the right dice decided faces, and a script it cannot meet leaves no trace.
#include <gtest/gtest.h>

#include "dice_fixture.h"

namespace Harrowdel::testing {
namespace {

class ResultForcerTest : public DiceFixture {
  protected:
    void SetUp() override {
        DiceFixture::SetUp();
        // Only the Orc and the Cyclops have a Lightning face; every die has a Sword.
        MakeDice({"Critter", "Critter", "Critter", "Critter", "Orc", "Cyclops"});
        forcer = binder->GetInstance<IResultForcer>();
    }
    bool Shows(int die, FaceType face) { return (*dice)[die]->Is(std::vector<FaceType>{face}); }
    // Every die rolls as it would in a roll.
    void RollAll() {
        for (const auto& die : *dice) die->Result()->Roll();
    }
    bool Decided(int die) { return static_cast<bool>((*dice)[die]->Result()->RevertTo()); }

    plat::Ref<IResultForcer> forcer;
};

TEST_F(ResultForcerTest, ExplicitFacesForceTheFirstDiceAndALockedDieMustAlreadyShowItsFace) {
    EXPECT_TRUE(forcer->Force(std::vector<FaceType>{FaceType::Shield, FaceType::Star}));
    for (int i = 0; i < 3; ++i) {
        RollAll();
        EXPECT_TRUE(Shows(0, FaceType::Shield));
        EXPECT_TRUE(Shows(1, FaceType::Star));
    }
    EXPECT_FALSE(Decided(2));

    // Die 4 locked on its Lightning: a script asking Lightning there leaves it alone; one asking Star fails whole.
    (*dice)[4]->Result()->SetResult((*dice)[4]->GetFace(FaceType::Lightning));
    (*dice)[4]->SetState(DiceState::Locked);
    std::vector<FaceType> lightning{FaceType::Sword, FaceType::Sword, FaceType::Sword, FaceType::Sword,
                                    FaceType::Lightning};
    EXPECT_TRUE(forcer->Force(lightning));
    EXPECT_FALSE(Decided(4));
    lightning.back() = FaceType::Star;
    EXPECT_FALSE(forcer->Force(lightning));
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Decided(i)) << i;
    EXPECT_FALSE(forcer->Force(std::vector<FaceType>{FaceType::Lightning}));  // a Critter has none
}

TEST_F(ResultForcerTest, WishesServeTheRarestFaceFirstAndExactlyKeepsTheRestOffIt) {
    std::vector<DesireFaces> wishes{DesireFaces(4, FaceType::Sword), DesireFaces(2, FaceType::Lightning)};
    // Served in the order given, four swords would often take a Lightning die; the rarer face goes first.
    for (int attempt = 0; attempt < 20; ++attempt) {
        ASSERT_TRUE(forcer->Force(wishes)) << attempt;
        RollAll();
        EXPECT_TRUE(Shows(4, FaceType::Lightning) && Shows(5, FaceType::Lightning));
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(Shows(i, FaceType::Sword));
    }

    ASSERT_TRUE(forcer->Force(std::vector<DesireFaces>{DesireFaces(1, FaceType::Lightning, false, true)}));
    RollAll();
    int lit = 0;
    for (int i = 0; i < 6; ++i) lit += Shows(i, FaceType::Lightning) ? 1 : 0;
    EXPECT_EQ(lit, 1);
    // After an exact wish no die is left for a further one.
    EXPECT_FALSE(forcer->Force(
        std::vector<DesireFaces>{DesireFaces(1, FaceType::Star, false, true), DesireFaces(1, FaceType::Sword)}));
    EXPECT_FALSE(forcer->Force(std::vector<DesireFaces>{DesireFaces(3, FaceType::Lightning)}));
}

}  // namespace
}  // namespace Harrowdel::testing
