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

// An outline that keeps its colour and draws nothing.
struct PlainOutline : kestrel::engine::EngineComponent, IOutlineView {
    PlainOutline() { SetRequiresContext(false); }
    glm::vec4 Color() const override { return color; }
    void SetColor(glm::vec4 value) override { color = value; }
    IOutlineView& Outline(float, bool, bool, std::span<const Coordinate>) override { return *this; }
    void Remove() override { GameObject().DestroyImmediate(); }  // gone, as at the end of the frame
    bool HighlightLayer() const override { return false; }
    void SetHighlightLayer(bool) override {}
    // Opaque at the start, so an alpha of 0 can only come from SetColor.
    glm::vec4 color{1.0f};
};

// Builds boards of copied tiles without a level. SetUp prepares the template and an empty grid;
// each test calls Build with its own size before it looks anything up.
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
        // Has to be set before Build, because AddRow makes its tiles from it.
        grid->tile = tile;
    }
    void Build(int width, int height) {
        // Rows run from 0 at the far edge to height - 1 at the front, so the front row is added
        // last.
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
    // A column lies at x - (width - 1) / 2 and a row at height - 1 - y + 0.5: column 6 of 7 gives
    // 6 - 3 = 3, row 0 of 10 gives 9.5. Halves are exact in floats, so plain equality will do.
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
    // Five columns end at index 4 and four rows at 3, so these two probe the first index past each
    // edge.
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
    // The parent and the coordinate handed to the covered tiles below must name this same cell, or
    // the tiles would not agree on one occupant.
    occupant->GameObject().Transform().SetParent(&grid->TileAt({3, 1})->GameObject().Transform(), false);
    std::vector<Coordinate> covered;
    occupant->GetAllLocation(covered);
    for (Coordinate c : covered) grid->TileAt(c)->AddOccupant({3, 1});
    plat::Ref<ITileOccupantView> asOccupant(occupant);
    // The body covers columns 3 and 4 of rows 1 and 2. Row numbers grow toward the front, so its
    // lowest left cell is (3, 2), not the location (3, 1).
    EXPECT_EQ(grid->LocationOf(asOccupant), (Coordinate{3, 2}));
    for (Coordinate c : covered) EXPECT_TRUE(grid->OccupantAt(c) == asOccupant);
    // Removal empties the tile it is called on and returns the occupant, while (3, 2) still has it
    // as skill target.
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
    // The comparison holds the order too: front row first, four of the twelve.
    EXPECT_EQ(names, (std::vector<std::string>{"Row11", "Row10", "Row9", "Row8"}));
}

TEST_F(GridViewTest, ARestrictionListTurnsTargetingOnForItsTilesOnly) {
    Build(3, 3);
    // False here means unrestricted: a tile is accepted without any list, though a null one is
    // refused.
    EXPECT_FALSE(grid->TargetingEnabled());
    EXPECT_TRUE(grid->AcceptTarget(grid->TileAt(0, 0)));
    EXPECT_FALSE(grid->AcceptTarget(nullptr));
    grid->EnableTargeting({grid->TileAt(1, 2)});
    EXPECT_TRUE(grid->TargetingEnabled());
    EXPECT_TRUE(grid->AcceptTarget(grid->TileAt(1, 2)));
    EXPECT_FALSE(grid->AcceptTarget(grid->TileAt(0, 0)));
    // An empty list lifts the restriction instead of shutting out every tile.
    grid->EnableTargeting({});
    EXPECT_FALSE(grid->TargetingEnabled());
}

// The board's outlines are the ones added to it that are alive, shown and under it now, wherever they have moved.
TEST_F(GridViewTest, TheCurrentOutlinesFollowTheirOccupantsOnAndOffTheBoard) {
    Build(4, 4);
    // Adding an outline and having it on the board are separate matters; the parent given here
    // decides the second.
    auto onBoard = [&](plat::Transform& parent) {
        auto object = plat::GameObject::Create("Outline");
        object->Transform().SetParent(&parent, false);
        plat::Ref<IOutlineView> outline(object->AddComponent<PlainOutline>());
        grid->AddOutline(outline);
        grid->AddOutline(outline);  // counted once
        return outline;
    };
    // The transform parent alone puts this occupant on the board; no tile hears of it through
    // AddOccupant.
    auto occupant = MakeOccupant<ObstacleView>(1, 1);
    occupant->GameObject().Transform().SetParent(&grid->TileAt({1, 1})->GameObject().Transform(), false);
    auto graveyard = plat::GameObject::Create("Graveyard");
    plat::Ref<IOutlineView> area = onBoard(*grid->Grid());
    plat::Ref<IOutlineView> target = onBoard(occupant->GameObject().Transform());
    plat::Ref<IOutlineView> removed = onBoard(*grid->Grid());
    plat::Ref<IOutlineView> stray(plat::GameObject::Create("Stray")->AddComponent<PlainOutline>());
    grid->AddOutline(stray);  // never on the board
    // Destroyed after it was added, so the query below must leave it out.
    removed->Remove();

    auto current = [&] {
        std::vector<plat::Ref<IOutlineView>> outlines;
        grid->GetCurrentOutlines(outlines);
        std::vector<IOutlineView*> seen;
        for (auto& outline : outlines) seen.push_back(outline.Peek());
        return seen;
    };
    using Seen = std::vector<IOutlineView*>;
    EXPECT_EQ(current(), (Seen{area.Peek(), target.Peek()}));

    // The target dies: its occupant is parked off the board, then moves back (a revival), then is hidden.
    occupant->GameObject().Transform().SetParent(&graveyard->Transform(), true);
    EXPECT_EQ(current(), (Seen{area.Peek()}));
    occupant->GameObject().Transform().SetParent(&grid->TileAt({2, 3})->GameObject().Transform(), true);
    // Under another tile than before, (2, 3) instead of (1, 1), it counts again without a second
    // AddOutline and still comes after area.
    EXPECT_EQ(current(), (Seen{area.Peek(), target.Peek()}));
    // The outline is not touched itself; hiding the parent is enough to drop it from the list.
    occupant->GameObject().SetActive(false);
    EXPECT_EQ(current(), (Seen{area.Peek()}));
    // Needed before the next step, since a hidden outline is not a current one and target is
    // expected to fade with area.
    occupant->GameObject().SetActive(true);

    // Hiding and showing reach the board's outlines only.
    grid->SetOutlinesVisible(false);
    EXPECT_EQ(area->Color().w, 0.0f);
    EXPECT_EQ(target->Color().w, 0.0f);
    EXPECT_EQ(stray->Color().w, 1.0f);
    grid->SetOutlinesVisible(true);
    EXPECT_EQ(target->Color().w, 1.0f);

    // The occupant is replaced: it goes, and its outline with it.
    occupant->GameObject().DestroyImmediate();
    EXPECT_EQ(current(), (Seen{area.Peek()}));
}

}  // namespace

// Placed after the unnamed namespace closes but inside Harrowdel::testing, where FreeTile can
// still be named without qualification.
PLAT_REGISTER(FreeTile, TileView);

}  // namespace Harrowdel::testing
