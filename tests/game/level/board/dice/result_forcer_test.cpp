// Scripted rolls: the forcer gives the right dice decided faces, and a script it cannot meet leaves no trace.
#include <gtest/gtest.h>

#include <set>

#include "dice_fixture.h"
#include "framework/util/keyed_random.h"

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

// The faces a start of play deals do not move when other play draws (a loot, a damage spread) land between the
// rolls, as they do when the frames fall otherwise; each start deals afresh.
TEST(RandomDiceResult, TheFacesOfAStartOfPlayKeepTheirOrderWhateverElseIsDrawn) {
    auto faces = [](int drawsBetween) {
        kestrel::util::SetRunSeed(11);
        kestrel::util::SeedPlay("Level07");
        auto result = plat::New<RandomDiceResult>(3);
        std::vector<int> rolled;
        for (int i = 0; i < 40; ++i) {
            for (int n = 0; n < drawsBetween; ++n) (void)kestrel::util::PlayRandom().Value();
            rolled.push_back(result->Roll());
        }
        return rolled;
    };
    const std::vector<int> alone = faces(0);
    EXPECT_EQ(faces(3), alone);
    for (int face : alone) EXPECT_TRUE(face >= 1 && face <= 6) << face;
    EXPECT_GT(std::set<int>(alone.begin(), alone.end()).size(), 4u);

    kestrel::util::SeedPlay("Level07");  // a retry of the same level
    auto retried = plat::New<RandomDiceResult>(3);
    std::vector<int> again;
    for (int i = 0; i < 40; ++i) again.push_back(retried->Roll());
    EXPECT_NE(again, alone);
}

}  // namespace
}  // namespace Harrowdel::testing
