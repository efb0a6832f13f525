// Falls on a 5 x 9 board, stepped by hand: a column settles on the front row, a chain stops behind a blocked
// occupant, tests change nothing, reservations are never entered, and a mover blocked after leaving its tiles
// stands on them again; a follower still settling when the cell ahead empties falls on into it; at a level start,
// occupants the layout left above gaps come down too. A cascade, at any frame rate, leaves the play generator as it
// found it.
#include <gtest/gtest.h>

#include <vector>

#include "framework/util/random.h"
#include "game/level/board/cascader.h"
#include "game/level/phases/start_phases.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {
namespace {

using Cell = kestrel::geom::Coordinate;

class CascaderTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        NewCascader();
    }
    void NewCascader() {
        cascader = plat::New<Cascader>();
        cascader->gridController.Set(plat::Ref<IGridController>(controller));
        cascader->occupantDestroyedSignal.Set(plat::New<OccupantDestroyedSignal>());
        cascader->occupantCreatedSignal.Set(plat::New<OccupantCreatedSignal>());
        cascader->PostConstruct();
    }
    // Clears the board and starts a cascader afresh, for one more game on the same tiles.
    void Clear() {
        for (const auto& occupant : std::vector(controller->Occupants()))
            if (occupant) controller->RemoveOccupant(occupant);
        NewCascader();
    }
    // Steps until nothing cascades; the number of steps taken.
    int Settle(int limit = 400) {
        int steps = 0;
        while (cascader->Cascading() && steps < limit) {
            cascader->Update();
            ++steps;
        }
        return steps;
    }
    void ExpectOn(const plat::Ref<ITileOccupantView>& occupant, Cell cell) {
        EXPECT_EQ(occupant->Location(), cell);
        EXPECT_EQ(controller->GetOccupant(cell), occupant);
        EXPECT_TRUE(occupant->Is(OccupantState::Stopped));
    }

    plat::Ref<Cascader> cascader;
};

TEST_F(CascaderTest, NothingPendingMeansNothingMoves) {
    EXPECT_FALSE(cascader->Cascading());
    EXPECT_TRUE(cascader->Update().empty());
}

TEST_F(CascaderTest, AColumnFallsToTheFrontRowInOrder) {
    plat::Ref<ITileOccupantView> lower = Place({2, 5});
    plat::Ref<ITileOccupantView> upper = Place({2, 4});
    EXPECT_TRUE(cascader->Vacated({Cell{2, 6}}, false));
    EXPECT_LT(Settle(), 400);
    ExpectOn(lower, {2, 8});
    ExpectOn(upper, {2, 7});
    for (int y = 0; y <= 6; ++y) EXPECT_FALSE(controller->GetOccupant(Cell{2, y})) << y;
}

TEST_F(CascaderTest, ATestCountsOccupiedCellsAsFreeAndQueuesNothing) {
    Place({1, 7});
    plat::Ref<ITileOccupantView> above = Place({1, 6});
    EXPECT_TRUE(cascader->Vacated({Cell{1, 7}}, true));
    EXPECT_FALSE(cascader->Cascading());
    EXPECT_FALSE(cascader->Vacated({Cell{1, 7}}, false));
    std::vector<plat::Ref<ITileOccupantView>> movers;
    cascader->Vacated({Cell{1, 7}}, movers);
    EXPECT_EQ(movers, (std::vector<plat::Ref<ITileOccupantView>>{above}));
    EXPECT_FALSE(cascader->Cascading());
}

TEST_F(CascaderTest, AReservedCellIsNeverEntered) {
    plat::Ref<ITileOccupantView> faller = Place({3, 5});
    cascader->Reserve({Cell{3, 8}});
    EXPECT_TRUE(cascader->Vacated({Cell{3, 6}}, false));
    Settle();
    ExpectOn(faller, {3, 7});
    EXPECT_FALSE(controller->GetOccupant(Cell{3, 8}));
    // An occupant whose next cells hold a reservation is not chosen at all.
    EXPECT_FALSE(cascader->Vacated({Cell{3, 8}}, true));
    cascader->ClearReservations();
    EXPECT_TRUE(cascader->Vacated({Cell{3, 8}}, false));
    Settle();
    ExpectOn(faller, {3, 8});
}

TEST_F(CascaderTest, AMoverBlockedAfterLeavingItsTilesStandsOnThemAgain) {
    plat::Ref<ITileOccupantView> faller = Place({0, 5});
    ASSERT_TRUE(cascader->Vacated({Cell{0, 6}}, false));
    // Once it is on its way, the cell beyond its next one is claimed.
    while (cascader->Cascading() && !faller->Is(OccupantState::Moving)) cascader->Update();
    cascader->Reserve({Cell{0, 7}});
    Settle();
    ExpectOn(faller, {0, 6});
    std::vector<plat::Ref<ITileOccupantView>> found;
    controller->GetOccupants(found, OccupantState::Stopped);
    EXPECT_EQ(found, (std::vector<plat::Ref<ITileOccupantView>>{faller}));
}

// Takes an occupant off the board the moment it stops on the front row, as an item is collected there: its leaving
// is heard inside the cascader's own step, while the one right behind it is still reaching its tile.
struct FrontRowCollector : plat::Object {
    plat::Ref<IGridController> controller;
    plat::Ref<OccupantDestroyedSignal> destroyed;
    void OnState(plat::Ref<ITileOccupantView> occupant, OccupantState, OccupantState to) {
        if (to != OccupantState::Stopped || !controller->IsOnFrontRow(occupant)) return;
        controller->RemoveOccupant(occupant);
        occupant->SetState(OccupantState::Detached);
        destroyed->Dispatch(occupant, {});
    }
};

TEST_F(CascaderTest, AFollowerStillSettlingWhenTheCellAheadEmptiesFallsIntoIt) {
    // A slow item with a quicker monster behind it, which catches up and reaches the tile behind the front row on the
    // very step the item lands on the front row and is collected.
    plat::Ref<MonsterView> item = PlaceMonster({2, 6}, 1, 0);
    plat::Ref<MonsterView> follower = PlaceMonster({2, 5}, 1, 0);
    auto slow = plat::Cast<CascadeRule>(item->Settings()->CascadeRules());
    auto quick = plat::Cast<CascadeRule>(follower->Settings()->CascadeRules());
    slow->initialSpeed = slow->maxSpeed = 6.0f;
    quick->initialSpeed = quick->maxSpeed = 9.0f;
    auto collector = plat::New<FrontRowCollector>();
    collector->controller = plat::Ref<IGridController>(controller);
    collector->destroyed = cascader->occupantDestroyedSignal.Get();
    item->OccupantStateChange().AddListener(collector.Get(), &FrontRowCollector::OnState);
    ASSERT_TRUE(cascader->Vacated({Cell{2, 7}, Cell{2, 8}}, false));
    EXPECT_LT(Settle(), 400);
    EXPECT_TRUE(item->Is(OccupantState::Detached));
    ExpectOn(plat::Ref<ITileOccupantView>(follower), {2, 8});
}

TEST_F(CascaderTest, AtALevelStartOccupantsAboveGapsFallWithTheRest) {
    // The lowest occupant stands on row 5; column 0 holds one over a gap of two rows, column 2 a pair over one.
    plat::Ref<ITileOccupantView> lowest = Place({1, 5});
    plat::Ref<ITileOccupantView> floating = Place({0, 3});
    plat::Ref<ITileOccupantView> pairLower = Place({2, 4});
    plat::Ref<ITileOccupantView> pairUpper = Place({2, 3});
    EXPECT_TRUE(cascader->Vacated(LevelStartVacancies(*controller), false));
    EXPECT_LT(Settle(), 400);
    ExpectOn(lowest, {1, 8});
    ExpectOn(floating, {0, 8});
    ExpectOn(pairLower, {2, 8});
    ExpectOn(pairUpper, {2, 7});
}

// A board of full columns whose occupants wait a random delay before each sets off, three of them emptied at the
// front row.
class CascadeChanceTest : public CascaderTest {
  protected:
    // One of the board's obstacles, which waits up to 0.4 s before it sets off.
    void Faller(Cell at) {
        plat::Ref<ITileOccupantView> occupant = Place(at);
        occupant->CascadeRules()->delay = kestrel::util::Range(0.0f, 0.4f, 2);
        fallers.push_back(occupant);
    }

    // Builds the board afresh, empties three cells of the front row and lets it fall at the frame rate; with the
    // clock, in the cascader's fixed steps. Where each faller ended, in the order they were placed.
    std::vector<Cell> FallAt(int framesPerSecond, std::uint64_t seed, bool clocked = false) {
        Clear();
        fallers.clear();
        if (clocked) cascader->time.Set(plat::Ref<kestrel::engine::ITime>(time));
        time->dt = 1.0f / static_cast<float>(framesPerSecond);
        kestrel::util::SetRunSeed(seed);
        kestrel::util::SeedPlay("Board");
        for (int x = 0; x < columns; ++x)
            for (int y = 3; y <= 7; ++y) Faller({x, y});
        for (int x : {0, 3}) Faller({x, 8});
        const kestrel::util::RandomSource before = kestrel::util::PlayRandom();
        EXPECT_TRUE(cascader->Vacated({Cell{1, 8}, Cell{2, 8}, Cell{4, 8}}, false));
        EXPECT_LT(Settle(4000), 4000);
        kestrel::util::RandomSource untouched = before;
        EXPECT_EQ(kestrel::util::PlayRandom().Next(), untouched.Next()) << "the cascade drew from the play generator";
        std::vector<Cell> cells;
        for (const auto& faller : fallers) cells.push_back(faller->Location());
        return cells;
    }

    std::vector<plat::Ref<ITileOccupantView>> fallers;
};

// A cascade takes nothing from the play generator, whenever its cells empty: the rolls and spawns after it draw
// what they would have drawn without it.
TEST_F(CascadeChanceTest, TheCascadeLeavesThePlayGeneratorAlone) {
    for (int rate : {15, 30, 60})
        for (std::uint64_t seed = 1; seed <= 4; ++seed) FallAt(rate, seed);
}

// Stepped by the clock, the falls take the same fixed steps whatever the frame's length, so one seed leaves the
// board the same at 15 frames a second, four steps an update, as at 60, one step an update. Each seed on a board of
// its own: the tiles keep traces of earlier games that a third game on the same board can trip over.
class ClockedCascadeTest : public CascadeChanceTest, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(ClockedCascadeTest, FallsEndTheSameAtFifteenAndSixtyFramesASecond) {
    const std::vector<Cell> at15 = FallAt(15, GetParam(), true);
    EXPECT_EQ(FallAt(60, GetParam(), true), at15);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ClockedCascadeTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace Harrowdel::testing
