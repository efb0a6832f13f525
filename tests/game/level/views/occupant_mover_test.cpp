// One occupant's fall: the wait for its cascade delay, the speed-up, a step that overshoots its tile, the snap, and
// the restart after a stop.
#include <gtest/gtest.h>

#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

using State = OccupantState;

class OccupantMoverTest : public ViewsFixture {};

TEST_F(OccupantMoverTest, TheMoveStartsAfterItsDelayAndSpeedsUpTheFrameAfter) {
    auto view = MakeOccupant();
    auto& mover = dynamic_cast<OccupantMover&>(view->Mover());
    mover.SetCascadeDelay(0.5f);
    mover.Retarget(1.0f);
    EXPECT_FALSE(mover.Accelerate());  // 0.25 of 0.5
    EXPECT_EQ(view->State(), State::Stopped);
    EXPECT_TRUE(mover.Accelerate());  // 0.5 reaches the delay: moving, but not faster yet
    EXPECT_EQ(view->State(), State::Moving);
    EXPECT_EQ(mover.Speed(), 0.0f);
    mover.Move();
    EXPECT_EQ(view->LocalPosition(), glm::vec2(0.0f));
    EXPECT_FALSE(mover.Accelerate());
    EXPECT_FLOAT_EQ(mover.Speed(), 2.0f + 0.25f * 4.0f);
    for (int i = 0; i < 3; ++i) mover.Accelerate();
    EXPECT_FLOAT_EQ(mover.Speed(), 6.0f);  // capped

    mover.Stop();
    EXPECT_EQ(view->State(), State::Stopped);
    mover.SetCascadeDelay(0.0f);
    mover.Accelerate();
    EXPECT_FLOAT_EQ(mover.Speed(), 3.0f);  // a new fall starts from the initial speed again
}

TEST_F(OccupantMoverTest, AStepPastTheTileStopsThereAndTheRestCarriesIntoTheNext) {
    auto view = MakeOccupant();
    auto& mover = dynamic_cast<OccupantMover&>(view->Mover());
    mover.Retarget(1.0f);
    time->dt = 0.5f;
    mover.Accelerate();  // speed 2 + 2 = 4
    mover.Accelerate();  // 6
    view->SetLocalPosition({0.0f, 0.0f});
    time->dt = 1.0f / 6.0f;
    mover.Move();  // exactly to the tile: not reached yet
    EXPECT_EQ(view->State(), State::Moving);
    EXPECT_NEAR(view->LocalPosition().y, -1.0f, 1e-5f);
    time->dt = 0.1f;
    mover.Move();  // past it: held at the tile, the overshoot kept
    EXPECT_EQ(view->State(), State::TileReached);
    EXPECT_NEAR(view->LocalPosition().y, -1.0f, 1e-5f);
    EXPECT_NEAR(mover.MovementLeftOver(), 0.6f, 1e-5f);
    mover.MoveRest();
    EXPECT_EQ(view->State(), State::Moving);
    EXPECT_NEAR(view->LocalPosition().y, -1.6f, 1e-5f);
    EXPECT_NEAR(mover.Distance(), 0.6f, 1e-5f);
    mover.Retarget(1.0f);
    mover.Snap();
    EXPECT_NEAR(view->LocalPosition().y, -2.0f, 1e-5f);
    EXPECT_EQ(view->State(), State::TileReached);
}

TEST_F(OccupantMoverTest, AHeldListOfNextCellsSurvivesTheOccupantsMove) {
    auto view = MakeOccupant();
    view->SetLocation({2, 4});
    auto next = view->Mover().AllNext();
    view->SetLocation(view->Mover().Next());  // the model moves it while the caller still walks its list
    EXPECT_EQ(next, (std::vector<kestrel::geom::Coordinate>{{2, 5}}));
    EXPECT_EQ(view->Mover().AllNext(), (std::vector<kestrel::geom::Coordinate>{{2, 6}}));
}

}  // namespace
}  // namespace Harrowdel::testing
