// The board: tiles placed by row and column, lookups by coordinate and by occupant, the rows raised above the dim,
// and targeting restricted to some tiles.
#include <gtest/gtest.h>

#include "game/level/views/grid_view.h"
#include "platform/core/reflect.h"
#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

using kestrel::geom::Coordinate;

// Copied for every cell, so its kind is registered; it works outside a level context.
struct FreeTile : TileView {
    FreeTile() { SetRequiresContext(false); }
};

class GridViewTest : public ViewsFixture {
  protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        auto templateObject = plat::GameObject::Create("TileTemplate");
        templateObject->SetActive(false);
        templateObject->AddComponent<plat::SpriteRenderer>();
        templateObject->AddComponent<plat::BoxCollider>()->SetSize({1.0f, 1.0f, 0.1f});
        tile = templateObject->AddComponent<FreeTile>();
        auto board = plat::GameObject::Create("Board");
        grid = board->AddComponent<Free<GridView>>();
        grid->tile = tile;
    }
    void Build(int width, int height) {
        for (int y = 0; y < height; ++y) grid->AddRow(y, width, true);
        grid->Refresh();
    }
    plat::Ref<TileView> tile;
    plat::Ref<GridView> grid;
};

TEST_F(GridViewTest, TilesAreCentredInColumnsWithTheFrontRowHalfATileUp) {
    Build(7, 10);
    struct Case {
        int x, y;
        glm::vec2 at;
    };
    for (Case c : {Case{0, 9, {-3.0f, 0.5f}}, Case{6, 9, {3.0f, 0.5f}}, Case{0, 0, {-3.0f, 9.5f}}}) {
        EXPECT_EQ(grid->TilePosition(c.x, c.y), c.at);
        EXPECT_EQ(grid->TileAt(c.x, c.y)->Position(), c.at);
    }
    auto at = grid->TileAt({2, 5});
    EXPECT_EQ(at->GameObject().Name(), "[2, 5]");
    EXPECT_EQ(at->Coordinate(), (Coordinate{2, 5}));
    EXPECT_EQ(grid->LocationOf(at), (Coordinate{2, 5}));
    grid->AddRow(3, 7, true);  // already there: nothing grows
    EXPECT_EQ(grid->Height(), 10);
}

TEST_F(GridViewTest, LookupsOffTheBoardFindNothing) {
    Build(5, 4);
    EXPECT_FALSE(grid->TileAt(-1, 0));
    EXPECT_FALSE(grid->TileAt(5, 0));
    EXPECT_FALSE(grid->TileAt(0, 4));
    EXPECT_FALSE(grid->TileAt(Coordinate::NONE));
    EXPECT_FALSE(grid->OccupantAt({9, 9}));
    EXPECT_EQ(grid->LocationOf(plat::Ref<ITileView>()), (Coordinate{-1, -1}));
}

TEST_F(GridViewTest, ALargeOccupantIsFoundOnItsLowestLeftTileAndEveryTileKnowsIt) {
    Build(6, 4);
    auto occupant = MakeOccupant<ObstacleView>(2, 2);
    occupant->SetLocation({3, 1});
    occupant->GameObject().Transform().SetParent(&grid->TileAt({3, 1})->GameObject().Transform(), false);
    std::vector<Coordinate> covered;
    occupant->GetAllLocation(covered);
    for (Coordinate c : covered) grid->TileAt(c)->AddOccupant({3, 1});
    plat::Ref<ITileOccupantView> asOccupant(occupant);
    EXPECT_EQ(grid->LocationOf(asOccupant), (Coordinate{3, 2}));
    for (Coordinate c : covered) EXPECT_TRUE(grid->OccupantAt(c) == asOccupant);
    auto removed = grid->TileAt({4, 2})->RemoveOccupant();
    EXPECT_TRUE(removed == asOccupant);
    EXPECT_TRUE(grid->TileAt({4, 2})->Empty());
    EXPECT_EQ(grid->TileAt({3, 2})->SkillTarget().Peek(), &occupant->GameObject());
}

TEST_F(GridViewTest, TheVisibleRowsAndTheHalfRowAreRaisedFromTheFront) {
    Build(5, 12);
    std::vector<plat::Ref<plat::GameObject>> rows;
    grid->GetHighlightGameObjects(rows);
    std::vector<std::string> names;
    for (auto& row : rows) names.push_back(row->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Row11", "Row10", "Row9", "Row8"}));
}

TEST_F(GridViewTest, ARestrictionListTurnsTargetingOnForItsTilesOnly) {
    Build(3, 3);
    EXPECT_FALSE(grid->TargetingEnabled());
    EXPECT_TRUE(grid->AcceptTarget(grid->TileAt(0, 0)));
    EXPECT_FALSE(grid->AcceptTarget(nullptr));
    grid->EnableTargeting({grid->TileAt(1, 2)});
    EXPECT_TRUE(grid->TargetingEnabled());
    EXPECT_TRUE(grid->AcceptTarget(grid->TileAt(1, 2)));
    EXPECT_FALSE(grid->AcceptTarget(grid->TileAt(0, 0)));
    grid->EnableTargeting({});
    EXPECT_FALSE(grid->TargetingEnabled());
}

}  // namespace

PLAT_REGISTER(FreeTile, TileView);

}  // namespace Harrowdel::testing
