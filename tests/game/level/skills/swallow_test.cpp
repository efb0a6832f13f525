// The tongue: what may be swallowed (items, traps, the weakened, nightmare exceptions, listed kinds), the line as
// a tongue that keeps its curve while it shortens, and the swallow itself: gone for good, one yield of the phase.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/level/skills/swallow.h"
#include "tests/game/level/skills/trick_fixture.h"

namespace Harrowdel::testing {
namespace {

using kestrel::geom::Coordinate;

// Sets up a toad skill whose limits the tests know in advance. TargetsAt lists what one evolution
// may take, and Cast, inherited, plays a whole swallow. The expected numbers rest on the fixture's
// attack of 2.
class SwallowTest : public TrickFixture {
  protected:
    void SetUp() override {
        TrickFixture::SetUp();
        auto starterObject = plat::GameObject::Create("Routines");
        starter = starterObject->AddComponent<kestrel::context::CoroutineStarter>();
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        skill->levels.list.resize(5);
        // Integer division gives the stages 1, 1, 2, 2 and 3, which times the attack of 2 means up
        // to 2, 2, 4, 4 and 6 health.
        for (int i = 0; i < 5; ++i) skill->levels.list[std::size_t(i)].targetMaxHealth = 1 + i / 2;
    }
    // Each call makes a new die and executor, so one test can compare evolutions over the same
    // board. Ready has to come before GetTargets; false leaves out the untargetable cells.
    std::vector<plat::Ref<IHighlightable>> TargetsAt(int evolution) {
        die = MakeDie(plat::Ref<IPlayerSkill>(skill), evolution);
        auto executor = MakeExecutor<SwallowExecutor>(plat::Ref<IPlayerSkill>(skill));
        executor->Ready(plat::Ref<IDiceView>(die));
        std::vector<plat::Ref<IHighlightable>> targets;
        executor->GetTargets(targets, false);
        return targets;
    }
    bool Targeted(const std::vector<plat::Ref<IHighlightable>>& targets, int x, int y) {
        return std::find(targets.begin(), targets.end(), plat::Ref<IHighlightable>(Tile(x, y))) != targets.end();
    }

    plat::Ref<Swallow> skill = plat::New<Swallow>();
    plat::Ref<kestrel::context::CoroutineStarter> starter;
};

// Attack 2: stages 1 and 2 swallow monsters of up to 2 health, stages 3 and 4 up to 4.
TEST_F(SwallowTest, WhatMayBeSwallowed) {
    Monster(0, 8, 2);  // weak enough at every stage
    Monster(1, 8, 4);  // weak enough from stage 3
    // Nine health is over even the last stage's 6, so this monster and the trap qualify by their
    // settings alone.
    plat::Ref<MonsterView> nightmare = Monster(2, 8, 9);
    plat::Cast<MonsterSettings>(nightmare->Settings())->isNightmare = true;
    plat::Ref<MonsterView> trap = Monster(3, 8, 9);
    plat::Cast<MonsterSettings>(trap->Settings())->occupantType = OccupantType::Trap;
    plat::Ref<MonsterView> strong = Monster(4, 8, 9);
    // One health would pass the limit; row 2 is outside the visible rows 5 to 8, so sight alone
    // rules it out.
    plat::Ref<MonsterView> hidden = Monster(4, 2, 1);  // out of sight

    auto first = TargetsAt(1);
    EXPECT_TRUE(Targeted(first, 0, 8));
    EXPECT_FALSE(Targeted(first, 1, 8));
    EXPECT_TRUE(Targeted(first, 2, 8));
    EXPECT_TRUE(Targeted(first, 3, 8));
    EXPECT_FALSE(Targeted(first, 4, 8));
    EXPECT_FALSE(Targeted(first, 4, 2));
    // The limit is inclusive: 4 health fails against 1 * 2 here and passes against 2 * 2 at stage
    // 3.
    EXPECT_FALSE(Targeted(TargetsAt(2), 1, 8));
    EXPECT_TRUE(Targeted(TargetsAt(3), 1, 8));
}

TEST_F(SwallowTest, ASwallowedMonsterDiesWithoutAReplacementAndVanishes) {
    // One cell wide and two high, it covers (2, 7) and (2, 8); the shot lands on its front cell.
    plat::Ref<MonsterView> weak = Monster(2, 7, 2, 1, 2);
    auto fired = Cast<SwallowExecutor>(plat::Ref<IPlayerSkill>(skill), 1, 2, 8);
    ASSERT_TRUE(Acted(fired));
    EXPECT_LE(weak->FullHealth(), 0);
    EXPECT_FALSE(weak->TransformTo().has_value());
    EXPECT_EQ(weak->GameObject().Transform().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(yields->yields, 1);
}

TEST_F(SwallowTest, AStrongMonsterIsNotATarget) {
    Monster(2, 8, 9);
    auto fired = Cast<SwallowExecutor>(plat::Ref<IPlayerSkill>(skill), 1, 2, 8);
    ASSERT_TRUE(fired->IsResolved());
    EXPECT_FALSE(std::get<0>(fired->Result()));
    EXPECT_EQ(yields->yields, 0);
}

TEST_F(SwallowTest, TheTongueKeepsItsCurveAsItShortensAndEndsOnTheTarget) {
    auto tongueObject = plat::New<ToadTongue>();
    ToadTongue& tongue = *tongueObject;
    tongue.arrowCurvature = 0.5f;
    tongue.arrowSteepness = 4.0f;
    auto lineObject = plat::GameObject::Create("Tongue");
    plat::LineRenderer& line = *lineObject->AddComponent<plat::LineRenderer>();
    // SetPoints works with the positions the line already has, so at either count the last point
    // must sit exactly on the target.
    for (int count : {8, 3}) {
        line.SetPositionCount(count);
        tongue.SetPoints(line, glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f));
        EXPECT_EQ(line.GetPosition(count - 1), glm::vec3(2.0f, 0.0f, 0.0f)) << count;
        for (int i = 0; i < count; ++i) EXPECT_GE(line.GetPosition(i).y, 0.0f);
    }
    // With no positions there is no last point to write, and the line must stay empty.
    line.SetPositionCount(0);
    tongue.SetPoints(line, glm::vec3(0.0f), glm::vec3(1.0f));
    EXPECT_EQ(line.PositionCount(), 0);
}

TEST_F(SwallowTest, DescriptionsQuoteTheHealthLimit) {
    EXPECT_EQ(skill->GetDescription(lang, 1), "SwallowSkillDescription");
    EXPECT_EQ(skill->GetDescription(lang, 3), "SwallowSkillDescriptionAdvanced(2)");
    // The second number is the gain over the stage before: 2 - 2 = 0 for stage 4, 3 - 2 = 1 for
    // stage 5.
    EXPECT_EQ(skill->GetDescriptionNextStep(lang, 4), "SwallowSkillDescriptionNextStep(2,0)");
    EXPECT_EQ(skill->GetDescriptionNextStep(lang, 5), "SwallowSkillDescriptionNextStep(3,1)");
}

}  // namespace
}  // namespace Harrowdel::testing
