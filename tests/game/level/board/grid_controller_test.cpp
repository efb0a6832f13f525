// The grid model on a 5 x 9 board: visibility and distances, placement of large occupants, detaching, stepping,
// the sorted searches, and hits: their outcome, the absent and dying occupant, hits that overlap, and collecting.
#include <gtest/gtest.h>

#include <optional>

#include "tests/game/level/board/board_fixture.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel::testing {
namespace {

using Cell = kestrel::geom::Coordinate;

// Adds nothing to the board fixture; it names the suite and serves as the base of the
// parameterised one below.
class GridControllerTest : public BoardFixture {};

// An obstacle that counts how often it is asked for a hit's damage.
class CountingView : public ObstacleView {
  public:
    int GetTotalDamage(int initialDamage, Cell target, const plat::Ref<plat::Object>& extra) override {
        // Counted before delegating, so the damage is still the obstacle's own and only the
        // question is recorded.
        ++asked;
        return ObstacleView::GetTotalDamage(initialDamage, target, extra);
    }
    int asked = 0;
};

TEST_F(GridControllerTest, RowsNearThePlayerAreVisibleAndTheHalfRowOnlyWhenAsked) {
    struct Case {
        int y;
        bool visible;
        bool withHalfRow;
        int distance;
    };
    // Rows count towards the player, so distance is 9 - y: row 8 is 1 away and row 5 is 4. Rows 6
    // to 8 are visible, and row 5 is the half row.
    for (const Case& c : {Case{8, true, true, 1}, Case{6, true, true, 3}, Case{5, false, true, 4},
                          Case{4, false, false, 5}, Case{0, false, false, 9}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(controller->IsVisible(Cell{2, c.y}, false), c.visible);
        EXPECT_EQ(controller->IsVisible(Cell{2, c.y}, true), c.withHalfRow);
        EXPECT_EQ(controller->GetDistance(Cell{2, c.y}), c.distance);
    }
    // Columns run from 0 to 4, so x = 5 is off the board even on the nearest row.
    EXPECT_FALSE(controller->IsVisible(Cell{5, 8}, true));
    EXPECT_FALSE(controller->IsVisible(Cell::NONE, true));
    EXPECT_EQ(controller->GetDistance(Cell::NONE), INT_MAX);
    // An empty set of cells counts as not visible and infinitely far, rather than as trivially
    // visible.
    EXPECT_FALSE(controller->AreVisible({}, true));
    EXPECT_EQ(controller->GetMinDistance({}), INT_MAX);

    std::vector<plat::Ref<ITileView>> tiles;
    controller->GetVisibleTiles(tiles, {}, false);
    // Three visible rows of five tiles, listed from the nearest row back and left to right within
    // a row.
    ASSERT_EQ(tiles.size(), 15u);
    EXPECT_EQ(tiles.front()->Coordinate(), (Cell{0, 8}));
    EXPECT_EQ(tiles.back()->Coordinate(), (Cell{4, 6}));
    controller->GetVisibleTiles(tiles, {}, true);
    // The vector still held 15 tiles from the call before; 20 rather than 35 shows that the search
    // replaces its content.
    EXPECT_EQ(tiles.size(), 20u);
    EXPECT_FALSE(controller->GetTile(Cell::NONE));
}

TEST_F(GridControllerTest, ALargeOccupantCoversItsBlockAndIsFoundByItsFrontLeftCellUntilDetached) {
    // Placed by its back left cell, the 2 x 2 block covers columns 1 and 2 of rows 6 and 7.
    plat::Ref<ITileOccupantView> big = Place({1, 6}, 2, 2);
    for (Cell cell : {Cell{1, 6}, Cell{2, 6}, Cell{1, 7}, Cell{2, 7}}) EXPECT_EQ(controller->GetOccupant(cell), big);
    EXPECT_FALSE(controller->GetOccupant(Cell{3, 6}));
    EXPECT_TRUE(controller->IsVisible(big, false));
    EXPECT_FALSE(controller->IsOnFrontRow(big));
    // Measured from the nearest row it covers: 9 - 7 = 2, not the 3 of its back row.
    EXPECT_EQ(controller->GetDistance(big), 2);
    EXPECT_EQ(controller->GetLocation(big), (Cell{1, 7}));
    std::vector<plat::Ref<ITileOccupantView>> visible;
    controller->GetVisibleOccupants(visible);
    // Listed once although it stands on several visible tiles.
    EXPECT_EQ(visible.size(), 1u);

    controller->RemoveOccupant(big);
    EXPECT_TRUE(big->Is(OccupantState::Detached));
    EXPECT_FALSE(controller->GetOccupant(Cell{1, 6}));
    EXPECT_EQ(controller->GetLocation(big), (Cell{-1, -1}));
    // Detaching frees the tiles but the controller goes on counting the occupant until it is
    // destroyed.
    EXPECT_EQ(controller->Count(), 1);
    EXPECT_TRUE(controller->Exists(OccupantState::Detached));

    // A second detach of an occupant off its tiles changes nothing.
    big->SetState(OccupantState::Stopped);
    // The state was put back to Stopped by hand, so a second detach that did any work would show
    // up as Detached.
    controller->RemoveOccupant(big);
    EXPECT_TRUE(big->Is(OccupantState::Stopped));

    controller->DestroyOccupant(big);
    EXPECT_EQ(controller->Count(), 0);
}

TEST_F(GridControllerTest, SortedSearchesListTheNearestRowFirstAndLeftToRight) {
    // Placed out of order on purpose, so the expected lists cannot come from the order of
    // insertion.
    plat::Ref<ITileOccupantView> back = Place({0, 7});
    plat::Ref<ITileOccupantView> frontRight = Place({3, 8});
    plat::Ref<ITileOccupantView> frontLeft = Place({1, 8});
    std::vector<plat::Ref<ITileOccupantView>> found;
    controller->GetOccupants(found, OccupantState::Stopped);
    EXPECT_EQ(found, (std::vector<plat::Ref<ITileOccupantView>>{frontLeft, frontRight, back}));
    controller->GetFrontRow(found);
    EXPECT_EQ(found, (std::vector<plat::Ref<ITileOccupantView>>{frontLeft, frontRight}));

    std::vector<plat::Ref<ITileOccupantView>> walked;
    controller->ForFrontRow<ITileOccupantView>([&](const auto& occupant) { walked.push_back(occupant); });
    EXPECT_EQ(walked, (std::vector<plat::Ref<ITileOccupantView>>{frontLeft, frontRight}));
    // Passing several states counts the occupants that are in one of them; all three here are
    // Stopped.
    EXPECT_EQ(
        controller->Count(OccupantState::Stopped, OccupantState::Moving, OccupantState::Dying, OccupantState::Hurting),
        3);
}

TEST_F(GridControllerTest, AStepKeepsTheMoversStateAndAnchorsItOneCellOn) {
    plat::Ref<ITileOccupantView> mover = Place({2, 4});
    mover->SetState(OccupantState::Moving);
    // A step goes one row nearer the player, from y = 4 to y = 5. Changing tiles must not reset
    // the Moving state, which was set before the step.
    controller->MoveOccupant(mover);
    EXPECT_TRUE(mover->Is(OccupantState::Moving));
    EXPECT_EQ(mover->Location(), (Cell{2, 5}));
    EXPECT_EQ(controller->GetOccupant(Cell{2, 5}), mover);
    EXPECT_FALSE(controller->GetOccupant(Cell{2, 4}));
}

TEST_F(GridControllerTest, AHitReportsWhetherItKillsAndAnnouncesItOnceShown) {
    plat::Ref<MonsterView> monster = PlaceMonster({2, 8}, 3, 1);
    plat::Ref<ITileOccupantView> occupant(monster);
    // The verdict is returned at once: 5 damage beats 3 health and 1 armour. The announcement
    // follows only when the bars have finished, hence the frames before the payload is checked.
    EXPECT_TRUE(model->DamageOccupant(occupant, Cell{2, 8}, 5));
    Frames(30);
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_TRUE(payloads[0]->Dead());
    EXPECT_FALSE(payloads[0]->Collected());

    plat::Ref<MonsterView> sturdy = PlaceMonster({0, 8}, 3, 1);
    // Starts as the opposite of the expected answer, so a callback that never ran would fail the
    // test.
    bool killed = true;
    model->DamageOccupantP(plat::Ref<ITileOccupantView>(sturdy), Cell{0, 8}, 2)->Then(recorder.Get(), [&](bool dead) {
        killed = dead;
    });
    Frames(30);
    EXPECT_FALSE(killed);
    // Health and armour together were 4, and 2 damage leaves 2.
    EXPECT_EQ(sturdy->FullHealth(), 2);
}

TEST_F(GridControllerTest, AnAbsentOccupantIsNotAskedForItsDamageAndADyingOneTakesNoHit) {
    auto object = plat::GameObject::Create("Gone");
    // This reference outlives the destroyed game object, so the test can still read how often the
    // view was asked.
    plat::Ref<CountingView> gone = object->AddComponent<Free<CountingView>>();
    plat::Ref<ITileOccupantView> absent(gone);
    object->DestroyImmediate();
    bool result = true;
    EXPECT_FALSE(model->DamageOccupant(absent, Cell{0, 0}, 3));
    model->DamageOccupantP(absent, Cell{0, 0}, 3)->Then(recorder.Get(), [&](bool dead) { result = dead; });
    // No frames have run: a hit on an absent occupant resolves its promise immediately, with
    // false.
    EXPECT_FALSE(result);
    EXPECT_EQ(gone->asked, 0);

    plat::Ref<MonsterView> dying = PlaceMonster({1, 8}, 2, 0);
    dying->SetState(OccupantState::Dying);
    dying->SetDead(true);
    // Reset to the opposite of what is expected, because a hit on an occupant already dead
    // resolves with true, also without waiting for a frame.
    result = false;
    model->DamageOccupantP(plat::Ref<ITileOccupantView>(dying), Cell{1, 8}, 1)->Then(recorder.Get(), [&](bool dead) {
        result = dead;
    });
    EXPECT_TRUE(result);
    // A present one is asked for the hit's damage even while it dies, and takes nothing.
    plat::Ref<CountingView> fading = MakeOccupant<CountingView>();
    controller->AddOccupant({3, 8}, plat::Ref<ITileOccupantView>(fading));
    fading->SetState(OccupantState::Dying);
    model->DamageOccupantP(plat::Ref<ITileOccupantView>(fading), Cell{3, 8}, 1);
    EXPECT_EQ(fading->asked, 1);
    // Leaves time for a late announcement before checking that there was none.
    Frames(10);
    EXPECT_TRUE(payloads.empty());
    EXPECT_EQ(dying->FullHealth(), 2);
}

// Two hits on one monster, the second while the first is still stepping down its bar: the second reads the health
// the first leaves, so together they announce one death, told once, whichever hit brings it.
struct OverlappingHits {
    const char* name;
    int health;
    int first;
    int second;
    std::vector<bool> announced;  // the dead flag of each announcement, in order
    // What the second hit's promise resolves with, which can be true even when the first hit
    // brought the death.
    bool secondKills;
};

// GoogleTest finds this by overload and prints the case's name in failures instead of the bytes of
// the struct.
void PrintTo(const OverlappingHits& hits, std::ostream* out) {
    *out << hits.name;
}

class OverlappingHitsTest : public GridControllerTest, public ::testing::WithParamInterface<OverlappingHits> {};

TEST_P(OverlappingHitsTest, TheSecondHitReadsTheHealthTheFirstLeaves) {
    const OverlappingHits& hits = GetParam();
    plat::Ref<MonsterView> monster = PlaceMonster({2, 8}, hits.health, 0);
    // A bar that steps one icon a frame, as the game's bars do.
    auto slot = std::make_shared<plat::AssetSlot>("effects/step");
    // An instant effect in place of the loaded one lets the bar step without waiting for an
    // animation, yet still leaves the first hit unfinished when the second arrives.
    auto step = plat::New<ManualEffect>();
    step->manualEffect.value->instant = true;
    slot->SetObject(*plat::TypeOf<Effect>(), plat::Ref<plat::Object>(step));
    plat::Cast<MonsterHealthBar>(monster->OccupantFrame()->HealthBar())->decreaseEffect = EffectHandle(slot);
    // Without armour its bar is hidden and the hits land on the health.
    plat::Cast<MonsterHealthBar>(monster->OccupantFrame()->ShieldBar())->GameObject().SetActive(false);
    // What the damage command does first with a killing hit.
    damaged->AddListener(recorder.Get(), [](const DamagePayloadPtr& payload) {
        if (!payload->Dead()) return;
        payload->Occupant()->SetState(OccupantState::Dying);
        payload->Occupant()->SetDead(true);
    });
    plat::Ref<ITileOccupantView> occupant(monster);
    // Optionals tell a promise that has not resolved yet from one that resolved with false.
    std::optional<bool> firstKilled;
    std::optional<bool> secondKilled;
    model->DamageOccupantP(occupant, Cell{2, 8}, hits.first)->Then(recorder.Get(), [&](bool dead) {
        firstKilled = dead;
    });
    // Guards the premise of the test: had the first hit finished already, the two would not
    // overlap.
    ASSERT_FALSE(firstKilled.has_value()) << "the first hit is still showing";
    model->DamageOccupantP(occupant, Cell{2, 8}, hits.second)->Then(recorder.Get(), [&](bool dead) {
        secondKilled = dead;
    });
    Frames(20);
    std::vector<bool> announced;
    for (const auto& payload : payloads) announced.push_back(payload->Dead());
    EXPECT_EQ(announced, hits.announced);
    ASSERT_FILLED(firstKilled);
    ASSERT_FILLED(secondKilled);
    EXPECT_EQ(*secondKilled, hits.secondKills);
    EXPECT_TRUE(monster->Dead());
    EXPECT_LE(monster->FullHealth(), 0);
}

// In the first case 3 - 3 leaves 0, so the later hit of 1 resolves true but announces nothing. In
// the second, 4 - 2 leaves 2 and is announced as not dead, then 2 - 2 leaves 0 and is announced as
// the death.
INSTANTIATE_TEST_SUITE_P(Hits, OverlappingHitsTest,
                         ::testing::Values(
                             // A blast that destroys its holder, and a neighbour's blast reaching it meanwhile.
                             OverlappingHits{"KillingHitStillShowing", 3, 3, 1, {true}, true},
                             // Neither kills alone; the second brings the death.
                             OverlappingHits{"KillingOnlyTogether", 4, 2, 2, {false, true}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridControllerTest, CollectingEmptiesTheBarsAndAnnouncesAtOnceButNotTwice) {
    plat::Ref<MonsterView> chest = PlaceMonster({3, 8}, 2, 1);
    controller->CollectOccupant(plat::Ref<ITileOccupantView>(chest));
    // Checked without running a frame, unlike a hit, whose announcement waits for the bars.
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_TRUE(payloads[0]->Collected());
    EXPECT_TRUE(payloads[0]->ProcessDeath());
    EXPECT_EQ(chest->FullHealth(), 0);
    // The dead flag is set by the test, since collecting leaves that to the listeners; with it
    // set, a second collect must stay silent.
    chest->SetDead(true);
    controller->CollectOccupant(plat::Ref<ITileOccupantView>(chest));
    EXPECT_EQ(payloads.size(), 1u);
}

}  // namespace
}  // namespace Harrowdel::testing
