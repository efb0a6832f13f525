// A wave over the board: it reaches the attached occupants around its origin in order of their tiles' distance,
// each once, and calls back an occupant that leaves the board before the front gets there.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/level/board/grid_pulse.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {
namespace {

using Cell = kestrel::geom::Coordinate;

class GridPulseTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        auto host = plat::GameObject::Create("Routines");
        starter = host->AddComponent<kestrel::context::CoroutineStarter>();
        pulse = plat::New<GridPulse>();
        pulse->gridController.Set(plat::Ref<IGridController>(controller));
        pulse->coroutineStarter.Set(plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        pulse->time.Set(plat::Ref<kestrel::engine::ITime>(time));
    }
    Pulse<ITileOccupantView> Start(const plat::Ref<ITileOccupantView>& origin, int maxDistance) {
        return static_cast<IGridPulse&>(*pulse).Start<ITileOccupantView>(
            origin, maxDistance, 2.0f, 0.0f,
            [this](const plat::Ref<ITileOccupantView>& occupant, Cell cell) { reached.emplace_back(occupant, cell); });
    }

    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<GridPulse> pulse;
    std::vector<std::pair<plat::Ref<ITileOccupantView>, Cell>> reached;
};

TEST_F(GridPulseTest, TheFrontReachesTheNeighboursNearestFirstAndOnlyThem) {
    plat::Ref<ITileOccupantView> origin = Place({2, 7});
    plat::Ref<ITileOccupantView> beside = Place({1, 7});
    plat::Ref<ITileOccupantView> corner = Place({3, 6});
    Place({2, 5});  // two rows away: outside a distance of one
    plat::Ref<ITileOccupantView> dying = Place({2, 8});
    dying->SetState(OccupantState::Dying);

    Pulse<ITileOccupantView> wave = Start(origin, 1);
    ASSERT_EQ(wave.affectedOccupants->size(), 2u);
    bool done = false;
    wave.completion->Then(recorder.Get(), [&] { done = true; });
    Frames(20);
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[0].first, beside);
    EXPECT_EQ(reached[1].first, corner);
    EXPECT_TRUE(done);
}

TEST_F(GridPulseTest, AnOccupantThatLeavesFirstIsCalledBackAsItLeavesAndOnlyThen) {
    plat::Ref<ITileOccupantView> origin = Place({0, 8});
    plat::Ref<ITileOccupantView> near = Place({1, 8});
    plat::Ref<ITileOccupantView> far = Place({4, 8});
    Start(origin, 0);
    controller->RemoveOccupant(far);
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0], std::make_pair(far, Cell{4, 8}));
    Frames(30);
    ASSERT_EQ(reached.size(), 3u);  // the origin itself is on the visible board too
    EXPECT_EQ(std::count_if(reached.begin(), reached.end(), [&](const auto& entry) { return entry.first == far; }), 1);
    EXPECT_EQ(reached[1].first, origin);
    EXPECT_EQ(reached[2].first, near);
}

TEST_F(GridPulseTest, OccupantsPassedInOneLongFrameAreCalledBackNearestFirst) {
    plat::Ref<ITileOccupantView> origin = Place({4, 8});
    plat::Ref<ITileOccupantView> far = Place({0, 8});
    plat::Ref<ITileOccupantView> near = Place({3, 8});
    time->dt = 3.0f;  // the front travels six tiles a frame
    Start(origin, 0);
    Frames(3);
    ASSERT_EQ(reached.size(), 3u);
    EXPECT_EQ(reached[0].first, origin);
    EXPECT_EQ(reached[1].first, near);
    EXPECT_EQ(reached[2].first, far);
}

}  // namespace
}  // namespace Harrowdel::testing
