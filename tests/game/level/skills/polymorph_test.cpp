// The hex: which monsters it may turn (only those a toad fits and that a replacement would really reach), the
// stage records and the keys of their texts.
#include <gtest/gtest.h>

#include "game/level/skills/polymorph.h"
#include "tests/game/level/skills/trick_fixture.h"

namespace Harrowdel::testing {
namespace {

// Toads come in one size here: one tile; dice bosses have their own.
class OneSizePolymorph : public Polymorph {
  public:
    TileOccupantSettingsHandle GetHandleFor(int width, int height, bool isDiceBoss) const override {
        if (width != 1 || height != 1) return {};
        return TileOccupantSettingsHandle(isDiceBoss ? "boss_toad" : "toad");
    }
};

class PolymorphTest : public TrickFixture {
  protected:
    void SetUp() override {
        TrickFixture::SetUp();
        binder->Bind<OccupantCreatedSignal>().ToValue(plat::New<OccupantCreatedSignal>());
        binder->Bind<ILevelEnder>().ToValue(plat::Ref<ILevelEnder>());
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(plat::Ref<kestrel::context::ICoroutineStarter>());
        skill->levels.list.resize(5);
        for (int i = 0; i < 5; ++i) skill->levels.list[std::size_t(i)].extraToads = i / 2 + (i == 1);
    }
    std::vector<plat::Ref<IHighlightable>> Targets() {
        die = MakeDie(plat::Ref<IPlayerSkill>(skill));
        auto executor = MakeExecutor<PolymorphExecutor>(plat::Ref<IPlayerSkill>(skill));
        executor->Ready(plat::Ref<IDiceView>(die));
        std::vector<plat::Ref<IHighlightable>> targets;
        executor->GetTargets(targets, false);
        return targets;
    }
    plat::Ref<MonsterSettings> SettingsOf(const plat::Ref<MonsterView>& monster) {
        return plat::Cast<MonsterSettings>(monster->Settings());
    }

    plat::Ref<OneSizePolymorph> skill = plat::New<OneSizePolymorph>();
};

TEST_F(PolymorphTest, OnlyMonstersThatAToadFitsAndThatStrikeAreTargets) {
    Monster(0, 8, 5);                                               // a plain monster
    Monster(1, 7, 5, 1, 2);                                         // no toad of its size: it would never be replaced
    SettingsOf(Monster(2, 8, 5))->replaceOnlyOnRecipeMatch = true;  // no recipe of its own to wait for
    SettingsOf(Monster(3, 8, 5))->attackStrength = 0;               // harmless
    plat::Ref<MonsterView> nightmare = Monster(4, 8, 5);
    SettingsOf(nightmare)->attackStrength = 0;
    SettingsOf(nightmare)->isNightmare = true;    // harmless, but an exception
    Place(kestrel::geom::Coordinate::Get(0, 7));  // an obstacle
    EXPECT_EQ(Targets(), (std::vector<plat::Ref<IHighlightable>>{plat::Ref<IHighlightable>(Tile(0, 8)),
                                                                 plat::Ref<IHighlightable>(Tile(2, 8)),
                                                                 plat::Ref<IHighlightable>(Tile(4, 8))}));
}

TEST_F(PolymorphTest, AnUnfittingMonsterCancelsAndKeepsTheCharge) {
    Monster(1, 7, 5, 2, 2);
    auto fired = Cast<PolymorphExecutor>(plat::Ref<IPlayerSkill>(skill), 1, 1, 8);
    ASSERT_TRUE(fired->IsResolved());
    EXPECT_FALSE(std::get<0>(fired->Result()));
    EXPECT_TRUE(charges->seen.empty());
}

TEST_F(PolymorphTest, AStageWithoutADurationKeepsTheToads) {
    PolymorphLevel stage;
    for (auto [duration, expected] : {std::pair{0, PolymorphLevel::INFINITE}, std::pair{-3, PolymorphLevel::INFINITE},
                                      std::pair{1, 1}, std::pair{4, 4}}) {
        stage.duration = duration;
        EXPECT_EQ(stage.Duration(), expected) << duration;
    }
}

// Extra toads by stage: 0, 1, 1, 1, 2. The next-step text is keyed by the previous stage.
TEST_F(PolymorphTest, TextKeysCarryTheNumberOfExtraToads) {
    EXPECT_EQ(skill->GetDescription(lang, 1), "PolymorphSkillDescription0");
    EXPECT_EQ(skill->GetDescription(lang, 5), "PolymorphSkillDescription2");
    EXPECT_EQ(skill->GetDescriptionNextStep(lang, 2), "EvoNotAvailable");
    EXPECT_EQ(skill->GetDescriptionNextStep(lang, 3), "PolymorphSkillDescription1NextStep");
    EXPECT_EQ(skill->GetDescriptionNextStep(lang, 5), "PolymorphSkillDescription1NextStep");
}

}  // namespace
}  // namespace Harrowdel::testing
