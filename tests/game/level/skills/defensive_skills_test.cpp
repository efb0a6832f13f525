// The skills aimed at the player: any tile or the health bar fires them, the board and the bar are outlined while
// the finger is over them, and each heals, shields or adds locks by its stage's numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/skills/constriction.h"
#include "game/level/skills/heal_player.h"
#include "game/level/skills/heal_shield.h"
#include "game/level/skills/regenerate.h"
#include "game/level/skills/shield.h"
#include "tests/game/level/skills/player_side_fixture.h"

namespace Harrowdel::testing {
namespace {

using kestrel::geom::Coordinate;

class DefensiveSkillsTest : public PlayerSideFixture {
  protected:
    // Readies the executor on a die of the evolution, aims at a tile and fires; the promise of the firing.
    template <class X>
    plat::Ref<plat::Promise<bool>> Fire(const plat::Ref<IPlayerSkill>& skill, int evolution = 1) {
        die = MakeDie(skill, evolution);
        auto executor = MakeExecutor<X>(skill);
        executor->Ready(plat::Ref<IDiceView>(die));
        executor->Hold(Tile(2, 8), 0.0f);
        keep = executor;
        return executor->Fire();
    }
    // A skill of class K whose fifth stage alone carries the numbers, so that the die's stage is the one read.
    template <class K, class F>
    plat::Ref<K> Skill(F&& setFifth) {
        auto skill = plat::New<K>();
        skill->levels.list.resize(5);
        setFifth(skill->levels.list[4]);
        skill->activateEffectHandle = EffectAsset();
        return skill;
    }

    plat::Ref<DiceView> die;
    plat::Ref<plat::Object> keep;
};

TEST_F(DefensiveSkillsTest, EachSkillGivesItsStagesNumbersRoundedUpInFloat) {
    struct Case {
        const char* name;
        std::function<plat::Ref<plat::Promise<bool>>()> fire;
        int health, shields;
    };
    recorder->turnDamage = 7;
    const Case cases[] = {
        {"shield 1.5 x defence 3 is 5 points",
         [&] { return Fire<ShieldExecutor>(Skill<Shield>([](ShieldLevel& l) { l.shields = 1.5f; }), 5); }, 10, 5},
        {"heal 0.25 of 30 is 8",
         [&] { return Fire<HealPlayerExecutor>(Skill<HealPlayer>([](HealPlayerLevel& l) { l.heal = 0.25f; }), 5); }, 18,
         0},
        {"heal 0.1 of 30 stays 3 in float",
         [&] { return Fire<HealPlayerExecutor>(Skill<HealPlayer>([](HealPlayerLevel& l) { l.heal = 0.1f; }), 5); }, 13,
         0},
        {"regenerate 0.5 of 7 lost is 4",
         [&] {
             return Fire<RegenerateExecutor>(Skill<Regenerate>([](RegenerateLevel& l) { l.regenerate = 0.5f; }), 5);
         },
         14, 0},
        {"a heal stops at the maximum",
         [&] { return Fire<HealPlayerExecutor>(Skill<HealPlayer>([](HealPlayerLevel& l) { l.heal = 2.0f; }), 5); }, 30,
         0},
    };
    for (const Case& c : cases) {
        bar->health = 10;
        bar->shields = 0;
        plat::Ref<plat::Promise<bool>> fired = c.fire();
        Frames(4);
        ASSERT_TRUE(fired->IsResolved()) << c.name;
        EXPECT_TRUE(std::get<0>(fired->Result())) << c.name;
        EXPECT_EQ(bar->health, c.health) << c.name;
        EXPECT_EQ(bar->shields, c.shields) << c.name;
        EXPECT_EQ(die->State(), DiceState::Examined) << c.name;
    }
}

TEST_F(DefensiveSkillsTest, ConstrictionAddsLocksPastTheMaximum) {
    auto fired = Fire<ConstrictionExecutor>(Skill<Constriction>([](ConstrictionLevel& l) { l.extraLocks = 2; }), 5);
    Frames(4);
    ASSERT_TRUE(fired->IsResolved());
    EXPECT_EQ(recorder->used, std::vector<int>{-2});
    EXPECT_TRUE(recorder->allowedPastMax);

    std::vector<plat::Ref<IHighlightable>> targets;
    MakeExecutor<ConstrictionExecutor>(plat::Ref<IPlayerSkill>(plat::New<Constriction>()))->GetTargets(targets, true);
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.back(), plat::Ref<IHighlightable>(locks)) << "the locks counter comes last";
}

TEST_F(DefensiveSkillsTest, TheBoardAndTheBarAreOutlinedWhileTheFingerIsOverThem) {
    auto skill = Skill<Shield>([](ShieldLevel& l) { l.shields = 1.0f; });
    die = MakeDie(skill);
    auto executor = MakeExecutor<ShieldExecutor>(plat::Ref<IPlayerSkill>(skill));
    executor->Ready(plat::Ref<IDiceView>(die));
    executor->Move(Tile(0, 5));
    ASSERT_EQ(outliner->made.size(), 1u);
    const auto& drawn = outliner->made[0]->drawn;
    ASSERT_EQ(drawn.size(), 1u);
    // Rows 9 (the bar's) down to 9 - VisibleHeight, across the 5 columns.
    const int visible = model->VisibleHeight();
    EXPECT_EQ(drawn[0].second.size(), static_cast<std::size_t>(columns * (visible + 1)));
    EXPECT_EQ(std::count(drawn[0].second.begin(), drawn[0].second.end(), Coordinate::Get(4, rows)), 1);
    EXPECT_TRUE(outliner->made[0]->withHealthBar);
    executor->Move(Tile(3, 7));
    EXPECT_EQ(outliner->made.size(), 1u) << "one outline while the finger moves over the board";
    executor->Move({});
    EXPECT_TRUE(outliner->made[0]->removed);
    plat::Ref<plat::Promise<bool>> fired = executor->Fire();
    ASSERT_TRUE(fired->IsResolved());
    EXPECT_FALSE(std::get<0>(fired->Result())) << "released over nothing";
    EXPECT_EQ(bar->shields, 0);
}

TEST_F(DefensiveSkillsTest, FairyDustEndsAfterTheLaterOfItsDelaysAndItsEffect) {
    struct Case {
        float healDelay, shieldDelay;
        int effectFrames;  // frames before the effect is let finish
        int endsByFrame;   // the skill has ended after this many frames, not one before
    };
    // Frames are 0.1 s; the delays start counting a frame after the release, once the die has turned.
    const Case cases[] = {
        {0.2f, 0.5f, 1, 7},  // the shield's delay comes last
        {0.1f, 0.1f, 8, 8},  // the effect comes last
    };
    for (const Case& c : cases) {
        bar->health = 10;
        bar->shields = 0;
        auto skill = plat::New<HealShield>();
        skill->levels.list.resize(1);
        skill->levels.list[0].heal = 0.5f;
        skill->levels.list[0].shields = 1.0f;
        skill->healDelay = c.healDelay;
        skill->shieldDelay = c.shieldDelay;
        skill->activateEffectHandle = EffectAsset(false);
        die = MakeDie(skill);
        auto executor = MakeExecutor<HealShieldExecutor>(plat::Ref<IPlayerSkill>(skill));
        executor->Ready(plat::Ref<IDiceView>(die));
        executor->Hold(Tile(1, 6), 0.0f);
        plat::Ref<plat::Promise<bool>> fired = executor->Fire();
        Frames(1);  // the die turns back to its face and the effect starts
        for (int frame = 1; frame <= 12; ++frame) {
            if (frame == c.effectFrames) EndEffects();
            EXPECT_EQ(fired->IsResolved(), frame >= c.endsByFrame) << "frame " << frame;
            Frames(1);
        }
        EXPECT_EQ(bar->health, 25);
        EXPECT_EQ(bar->shields, 3);
    }
}

}  // namespace
}  // namespace Harrowdel::testing
