/*
 * Checks the arithmetic of canvas scaling and of group and grid layout on plain numbers, with no
 * canvas, object or frame involved. A window is first clamped to an allowed aspect and then given
 * a scale, and dividing the clamped size by that scale yields canvas units. Group layout works one
 * axis at a time: children's sizes, written as min, preferred and flexible, become slots of start
 * and size. The grid turns a count, an area and its settings into cell positions.
 */
#include <gtest/gtest.h>

#include "platform/ui/layout_math.h"

namespace plat {
namespace {

TEST(CanvasScale, HoldsThePortraitLayoutFromTallToSquat) {
    struct Case {
        glm::vec2 window;
        glm::vec2 canvasUnits;  // what the canvas then measures
    };
    const glm::vec2 reference{1080, 1920};
    // 9:21, 9:16, 3:4 and a landscape desktop window whose portrait area is clamped to 3:4.
    for (const Case& c : {Case{{540, 1260}, {1080, 2520}}, Case{{1080, 1920}, {1080, 1920}},
                          Case{{1440, 1920}, {1440, 1920}}, Case{{1920, 1080}, {1440, 1920}}}) {
        // The clamp must come first, since the scale is taken from the clamped area and not from
        // the window.
        ScreenArea area = ClampAspect(c.window, 9.0f / 21.0f, 3.0f / 4.0f);
        // Expand takes the smaller of the two ratios. For 540 x 1260 they are 0.5 and 0.656, so
        // 0.5 gives 1080 x 2520 units.
        float scale = CanvasScaleFactor(area.size, reference, ScreenMatchMode::Expand, 0.0f);
        glm::vec2 units = area.size / scale;
        EXPECT_NEAR(units.x, c.canvasUnits.x, 0.5f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(units.y, c.canvasUnits.y, 0.5f) << c.window.x << "x" << c.window.y;
        // Under Expand the canvas never measures less than the reference on either axis, so a
        // layout made for the reference fits; the half unit allows for rounding.
        EXPECT_GE(units.x, reference.x - 0.5f);
        EXPECT_GE(units.y, reference.y - 0.5f);
    }
    // The height stays and the width becomes 1080 * 3/4 = 810; the spare 1110 is split evenly,
    // which puts the origin at 555.
    ScreenArea wide = ClampAspect({1920, 1080}, 9.0f / 21.0f, 3.0f / 4.0f);
    EXPECT_EQ(wide.size, glm::vec2(810, 1080));
    EXPECT_EQ(wide.origin, glm::vec2(555, 0));
}

TEST(CanvasScale, MatchBlendsWidthAndHeightLogarithmically) {
    const glm::vec2 reference{1080, 1920};
    EXPECT_FLOAT_EQ(CanvasScaleFactor({2160, 1920}, reference, ScreenMatchMode::MatchWidthOrHeight, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(CanvasScaleFactor({2160, 1920}, reference, ScreenMatchMode::MatchWidthOrHeight, 1.0f), 1.0f);
    // The ratios are 2 and 0.5, whose logarithms cancel out at an even blend, giving 1; a plain
    // average would give 1.25.
    EXPECT_NEAR(CanvasScaleFactor({2160, 960}, reference, ScreenMatchMode::MatchWidthOrHeight, 0.5f), 1.0f, 1e-6f);
    // Shrink takes the larger ratio, here 2 for the width against 1 for the height.
    EXPECT_FLOAT_EQ(CanvasScaleFactor({2160, 1920}, reference, ScreenMatchMode::Shrink, 0.0f), 2.0f);
}

TEST(LayoutGroup, SharesSpaceBetweenMinPreferredAndFlexible) {
    const std::vector<LayoutSizes> children{{50, 100, 0}, {50, 100, 1}, {20, 40, 2}};
    struct Case {
        float available;
        bool forceExpand;
        float alignment;
        std::vector<AxisSlot> expected;
    };
    const Case cases[] = {
        // Exactly preferred: 100 + 10 + 100 + 10 + 40.
        {260, false, 0, {{0, 100}, {110, 100}, {220, 40}}},
        // 60 more: flexible 1 and 2 take 20 and 40.
        {320, false, 0, {{0, 100}, {110, 120}, {240, 80}}},
        // Halfway between the min total (140) and the preferred total (260).
        {200, false, 0, {{0, 75}, {85, 75}, {170, 30}}},
        // Below min: children keep their min and overflow.
        {100, false, 0, {{0, 50}, {60, 50}, {120, 20}}},
        // Force expand makes the rigid child flexible 1 too: 60 over 4 flexible units.
        {320, true, 0, {{0, 115}, {125, 115}, {250, 70}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DistributeAlong(children, c.available, 10, c.alignment, c.forceExpand), c.expected)
            << c.available << (c.forceExpand ? " expanded" : "");
    }
    // Rigid children centred in spare room.
    const std::vector<LayoutSizes> rigid{{0, 100, 0}, {0, 100, 0}};
    // With nothing flexible the children stay at their preferred size, and the alignment places
    // the spare 100: half of it in front here, all of it in the next check.
    EXPECT_EQ(DistributeAlong(rigid, 300, 0, 0.5f, false), (std::vector<AxisSlot>{{50, 100}, {150, 100}}));
    EXPECT_EQ(DistributeAlong(rigid, 300, 0, 1.0f, false), (std::vector<AxisSlot>{{100, 100}, {200, 100}}));
}

TEST(LayoutGroup, PlacesAcrossAndSumsTotals) {
    EXPECT_EQ(PlaceAcross({10, 40, 0}, 100, 0.5f, false), (AxisSlot{30, 40}));
    EXPECT_EQ(PlaceAcross({10, 40, 0}, 100, 0.5f, true), (AxisSlot{0, 100}));
    // A flexible child fills the space even without forced expansion, which leaves the alignment
    // nothing to shift.
    EXPECT_EQ(PlaceAcross({10, 40, 1}, 100, 1.0f, false), (AxisSlot{0, 100}));
    EXPECT_EQ(PlaceAcross({120, 140, 0}, 100, 0.0f, true), (AxisSlot{0, 120}));  // never below min
    // With less room than preferred, the child shrinks to the space, as long as that is above its
    // min.
    EXPECT_EQ(PlaceAcross({10, 40, 0}, 30, 0.0f, false), (AxisSlot{0, 30}));

    const std::vector<LayoutSizes> children{{50, 100, 0}, {20, 30, 1}};
    // Min is 50 + 20, plus 5 for the one gap and 12 of padding, which makes 87.
    LayoutSizes along = SumAlong(children, 5, 12);
    EXPECT_FLOAT_EQ(along.min, 87);
    EXPECT_FLOAT_EQ(along.preferred, 147);
    EXPECT_FLOAT_EQ(along.flexible, 1);
    // Across the axis the largest child decides and no spacing is added: 50 + 12 and 100 + 12.
    LayoutSizes across = MaxAcross(children, 12);
    EXPECT_FLOAT_EQ(across.min, 62);
    EXPECT_FLOAT_EQ(across.preferred, 112);
}

TEST(GridLayout, FillsRowsOrColumnsWithinConstraints) {
    GridSettings settings;
    settings.cellSize = {100, 50};
    settings.spacing = {10, 10};
    // 330 wide holds three columns (3 * 100 + 2 * 10 = 320).
    GridPlacement flexible = PlaceGrid(7, {330, 1000}, settings);
    EXPECT_EQ(flexible.columns, 3);
    EXPECT_EQ(flexible.rows, 3);
    // Cell 4 is the second in the second row: one step of 100 + 10 across and one of 50 + 10 down.
    EXPECT_EQ(flexible.cells[4], glm::vec2(110, 60));
    EXPECT_EQ(flexible.cells[6], glm::vec2(0, 120));

    settings.constraint = GridConstraint::FixedColumnCount;
    settings.constraintCount = 2;
    settings.alignment = {0.5f, 0.0f};
    GridPlacement fixed = PlaceGrid(3, {330, 1000}, settings);
    EXPECT_EQ(fixed.columns, 2);
    EXPECT_EQ(fixed.rows, 2);
    EXPECT_EQ(fixed.cells[0], glm::vec2(60, 0));  // 210 wide block centred in 330
    EXPECT_EQ(fixed.cells[2], glm::vec2(60, 60));

    // The count of 2 set above now limits rows, so three cells need two columns; filling downwards
    // puts cell 1 below cell 0 and starts the second column with cell 2.
    settings.constraint = GridConstraint::FixedRowCount;
    settings.startAxis = GridAxis::Vertical;
    settings.alignment = {0, 0};
    GridPlacement byColumn = PlaceGrid(3, {330, 1000}, settings);
    EXPECT_EQ(byColumn.columns, 2);
    EXPECT_EQ(byColumn.cells[1], glm::vec2(0, 60));
    EXPECT_EQ(byColumn.cells[2], glm::vec2(110, 0));
    EXPECT_TRUE(PlaceGrid(0, {100, 100}, settings).cells.empty());
}

}  // namespace
}  // namespace plat
