// Aiming a skill at the board: the hold before the first target, the distance rule, the outline of the affected
// area, and the grid's own outlines while the aim is drawn.
#include <gtest/gtest.h>

#include "game/level/skills/grid_skill_executor.h"
#include "tests/game/level/skills/skill_fixture.h"

namespace Harrowdel::testing {
namespace {

using kestrel::geom::Coordinate;

// Runs a board-aimed skill through a small executor whose affected area is known in advance. A
// test places occupants, readies the executor with a die, then feeds it touches: Hold sets the
// aim, Move follows the finger, and Fire or Cancel ends the skill through a promise. The results
// are read from the fixture's fakes: the outliner keeps the outlines drawn for the aim, the
// targeter counts listeners, and charges keeps the payloads sent on firing. The board's own
// outline, added in SetUp, shows whether the aim is hiding the grid's outlines.
class AimedSkill : public GridTargetingSkillOf<GridPlayerSkillLevel> {
  public:
    AimedSkill() { levels.list.resize(5); }
    std::string GetDescription(kestrel::ILangBase&, int) const override { return {}; }
    std::string GetDescriptionNextStep(kestrel::ILangBase&, int) const override { return {}; }
    std::string GetSkillName(kestrel::ILangBase&) const override { return {}; }
    std::string TextName() const override { return "Aimed"; }
};

// Affects the target strongly and the tile to its right weakly; the weak zone is added first.
class AimedExecutor : public GridPlayerSkillExecutor<IGridTargetingSkill> {
  public:
    // Left empty because these tests aim directly with Hold and never ask for a list of targets.
    void GetTargets(std::vector<plat::Ref<IHighlightable>>&, bool) override {}
    using GridPlayerSkillExecutor::GetExtrasForTiles;
    int executed = 0;

  protected:
    void GetAffectedArea(Coordinate at, AffectedArea& result) override {
        // For a target at (2, 6) this puts (3, 6) in the 0.5 zone. The neighbour is not checked
        // against the board's edge.
        result[0.5f].push_back(Coordinate::Get(at.x + 1, at.y));
        result[1.0f].push_back(at);
    }
    void ExecuteSkill() override {
        GridPlayerSkillExecutor::ExecuteSkill();
        ++executed;
        // Ends the skill within the same call, so a fired promise resolves without any effect to
        // wait for.
        AfterSkill();
    }
};

class GridSkillExecutorTest : public SkillFixture {
  protected:
    void SetUp() override {
        SkillFixture::SetUp();
        // One outline of the board's own, which the aim hides and the end of the skill shows again.
        auto object = plat::GameObject::Create("BoardOutline");
        // Parented to the grid, as an outline of the board would be, before it is registered with
        // AddOutline.
        object->Transform().SetParent(grid->Grid().Get(), false);
        boardOutline = object->AddComponent<DrawnOutline>();
        grid->AddOutline(plat::Ref<IOutlineView>(boardOutline));
    }

    // Makes a new die and a new executor on each call but reuses the one skill, so changes made to
    // the skill beforehand carry over. The default distance is the largest int, which works as no
    // limit.
    plat::Ref<AimedExecutor> Readied(int maxDistance = 2147483647) {
        skill->maxDistance = maxDistance;
        die = MakeDie(plat::Ref<IPlayerSkill>(skill));
        auto executor = MakeExecutor<AimedExecutor>(plat::Ref<IPlayerSkill>(skill));
        executor->Ready(plat::Ref<IDiceView>(die));
        return executor;
    }
    // Hidden is read from the alpha of the colour: the outline object stays alive and only its
    // transparency changes.
    bool BoardOutlinesShown() const { return boardOutline->Color().w > 0.5f; }

    plat::Ref<AimedSkill> skill = plat::New<AimedSkill>();
    plat::Ref<DiceView> die;
    plat::Ref<DrawnOutline> boardOutline;
};

TEST_F(GridSkillExecutorTest, TheDistanceRuleMeasuresToTheOccupantsNearestCell) {
    // Rows count from the player: the front row (y = 8 of 9) is distance 1.
    struct Case {
        const char* name;
        int maxDistance;
        Coordinate finger;
        bool valid;
    };
    // Placed once and shared by all the cases below. It covers (1, 7) and (1, 8), so its nearest
    // cell is at distance 1 although its upper cell is at distance 2.
    Place(Coordinate::Get(1, 7), 1, 2);  // a tall occupant whose lower cell is on the front row
    const Case cases[] = {
        {"no limit reaches the back row", 2147483647, Coordinate::Get(4, 0), true},
        {"front row at distance 1", 1, Coordinate::Get(3, 8), true},
        {"second row beyond distance 1", 1, Coordinate::Get(3, 7), false},
        {"upper cell of an occupant that reaches the front", 1, Coordinate::Get(1, 7), true},
        {"second row within distance 2", 2, Coordinate::Get(0, 7), true},
    };
    for (const Case& c : cases) {
        auto executor = Readied(c.maxDistance);
        // Half a second is well past the wait for a first target, so a missing outline here can
        // only come from the distance rule.
        executor->Hold(Tile(c.finger.x, c.finger.y), 0.5f);
        EXPECT_EQ(executor->OutlineView().IsReadable(), c.valid) << c.name;
        // True only for a promise that has already resolved with false, which is how an invalid
        // aim ends. The second Fire runs only when the first promise is resolved, so a valid shot
        // still in progress is not fired again.
        EXPECT_EQ(executor->Fire()->IsResolved() && !std::get<0>(executor->Fire()->Result()), !c.valid) << c.name;
        // A valid shot runs its skill some frames after the release, so the count is read only
        // now.
        Frames(3);
        EXPECT_EQ(executor->executed, c.valid ? 1 : 0) << c.name;
    }
    auto executor = Readied();
    executor->Hold({}, 0.5f);
    EXPECT_FALSE(executor->OutlineView().IsReadable()) << "no tile at all";
}

TEST_F(GridSkillExecutorTest, TheFirstTargetWaitsForAHoldThenEveryHoldRetargets) {
    auto executor = Readied();
    executor->Hold(Tile(2, 6), 0.05f);
    EXPECT_FALSE(executor->Target()) << "too short a rest";
    EXPECT_TRUE(outliner->made.empty());
    EXPECT_TRUE(BoardOutlinesShown());

    executor->Hold(Tile(2, 6), 0.15f);
    ASSERT_EQ(executor->Target(), Tile(2, 6));
    ASSERT_EQ(outliner->made.size(), 1u);
    // Kept by reference so that its removal can still be checked after a second outline has
    // replaced it.
    plat::Ref<DrawnOutline> first = outliner->made[0];
    EXPECT_TRUE(first->highlight);
    EXPECT_EQ(first->color, glm::vec4(0.25f, 0.5f, 1.0f, 1.0f)) << "the outliner's colour without an override";
    EXPECT_FALSE(BoardOutlinesShown());
    // The zones in the order the skill added them, on top, without the health bar.
    ASSERT_EQ(first->drawn.size(), 2u);
    EXPECT_EQ(first->drawn[0].first, 0.5f);
    EXPECT_EQ(first->drawn[0].second, std::vector<Coordinate>{Coordinate::Get(3, 6)});
    EXPECT_EQ(first->drawn[1].first, 1.0f);
    EXPECT_TRUE(first->onTop);
    EXPECT_FALSE(first->withHealthBar);

    // Sliding onto a valid neighbour keeps the aim until the finger rests there, however briefly.
    executor->Move(Tile(3, 6));
    // Move alone does not retarget while the new tile is valid, and no second outline is made.
    EXPECT_EQ(executor->Target(), Tile(2, 6));
    EXPECT_EQ(outliner->made.size(), 1u);
    // Shorter than the 0.05 refused above: once there is a target, the initial wait no longer
    // applies.
    executor->Hold(Tile(3, 6), 0.01f);
    EXPECT_EQ(executor->Target(), Tile(3, 6));
    ASSERT_EQ(outliner->made.size(), 2u);
    EXPECT_TRUE(first->removed);
    EXPECT_FALSE(outliner->made[1]->removed);
}

TEST_F(GridSkillExecutorTest, LeavingForAnInvalidTileDropsTheAimAndCancelShowsTheBoardAgain) {
    // Set before the executor is readied. The true flag makes this colour win over the outliner's
    // own blue.
    skill->targetingColor = kestrel::engine::OverridingColor(true, plat::Color{1.0f, 0.0f, 0.0f, 1.0f});
    auto executor = Readied(2);
    executor->Hold(Tile(0, 8), 0.2f);
    ASSERT_EQ(outliner->made.size(), 1u);
    EXPECT_EQ(outliner->made[0]->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "the skill's own colour";

    // Row 2 is at distance 9 - 2 = 7. Unlike a move to a valid tile, this drops the outline at
    // once, without waiting for a hold.
    executor->Move(Tile(0, 2));  // beyond distance 2
    EXPECT_FALSE(executor->OutlineView().IsReadable());
    EXPECT_TRUE(outliner->made[0]->removed);
    EXPECT_FALSE(BoardOutlinesShown()) << "the board's outlines wait for the end of the skill";

    executor->Move({});  // off the board
    EXPECT_FALSE(executor->Target());

    // Cancelling after the aim was lost must still finish everything: the promise resolves with
    // false, the listener is removed and no charge is spent.
    executor->Cancel();
    EXPECT_TRUE(BoardOutlinesShown());
    ASSERT_TRUE(executor->ExecutePromise()->IsResolved());
    EXPECT_FALSE(std::get<0>(executor->ExecutePromise()->Result()));
    EXPECT_EQ(targeter->listeners, 0);
    EXPECT_TRUE(charges->seen.empty());
}

TEST_F(GridSkillExecutorTest, FiringAimsTheDieAtTheOccupantAndEndsOnce) {
    // Covers columns 1 and 2 of rows 6 and 7. The finger goes to (2, 7), the corner opposite the
    // occupant's origin, so that tile and occupant cannot be confused in the last check.
    plat::Ref<ITileOccupantView> wide = Place(Coordinate::Get(1, 6), 2, 2);
    auto executor = Readied();
    executor->Hold(Tile(2, 7), 0.2f);
    plat::Ref<plat::Promise<bool>> fired = executor->Fire();
    EXPECT_EQ(die->State(), DiceState::Skilling);
    // The charge is spent on release, before the skill itself has run.
    ASSERT_EQ(charges->seen.size(), 1u);
    EXPECT_EQ(charges->seen[0].chargeTo, 0);

    // Touches after the release change nothing.
    executor->Hold(Tile(4, 8), 1.0f);
    EXPECT_EQ(executor->Target(), Tile(2, 7));

    Frames(3);
    EXPECT_EQ(executor->executed, 1);
    ASSERT_TRUE(fired->IsResolved());
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_EQ(die->State(), DiceState::Examined);
    EXPECT_TRUE(outliner->made[0]->removed);
    EXPECT_TRUE(BoardOutlinesShown());
    EXPECT_EQ(targeter->listeners, 0);
    // Firing leaves this component on the die's object, with the aimed object first in its list.
    plat::Ref<EffectTarget> aim = die->GameObject().GetComponent<EffectTarget>();
    ASSERT_TRUE(aim);
    ASSERT_FALSE(aim->TargetGameObjects().empty());
    EXPECT_EQ(aim->TargetGameObjects()[0], GameObjectRef(&wide->GameObject()))
        << "the occupant, not the tile under the finger";
}

TEST_F(GridSkillExecutorTest, ExtrasAddTheOtherTilesOfALargeOccupantOnce) {
    Place(Coordinate::Get(1, 6), 2, 2);
    auto executor = Readied();
    // Two tiles of the same occupant and one empty tile. The occupant has four cells, so two are
    // missing: 3 + 2 = 5. Adding its cells once per listed tile would give duplicates.
    std::vector<plat::Ref<IHighlightable>> tiles{plat::Ref<IHighlightable>(Tile(2, 7)),
                                                 plat::Ref<IHighlightable>(Tile(1, 6)),
                                                 plat::Ref<IHighlightable>(Tile(4, 8))};
    executor->GetExtrasForTiles(tiles);
    ASSERT_EQ(tiles.size(), 5u);
    for (auto [x, y] : {std::pair{1, 7}, std::pair{2, 6}})
        EXPECT_EQ(std::count(tiles.begin(), tiles.end(), plat::Ref<IHighlightable>(Tile(x, y))), 1) << x << "," << y;
}

TEST(GridTargetingSkillTest, TwoGridSkillsCannotBeActiveTogether) {
    auto aimed = plat::New<AimedSkill>();
    // Derives from the general skill base rather than the grid-targeting one, so it does not
    // compete for the board.
    struct Plain : PlayerSkillOf<PlayerSkillLevel> {
        std::string GetDescription(kestrel::ILangBase&, int) const override { return {}; }
        std::string GetDescriptionNextStep(kestrel::ILangBase&, int) const override { return {}; }
        std::string GetSkillName(kestrel::ILangBase&) const override { return {}; }
        std::string TextName() const override { return "Plain"; }
    };
    auto plain = plat::New<Plain>();
    EXPECT_FALSE(aimed->CanCoActivate(*plat::New<AimedSkill>()));
    EXPECT_TRUE(aimed->CanCoActivate(*plain));
    // Asked from both sides, since each skill answers with its own CanCoActivate and the two
    // answers have to agree.
    EXPECT_TRUE(plain->CanCoActivate(*aimed));
}

}  // namespace
}  // namespace Harrowdel::testing
