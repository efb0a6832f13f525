// The arithmetic of UI layout, apart from any scene object: canvas scaling and how a layout group shares space.
//
// Positions along an axis are measured from the start of the area (the left edge, or the top edge for a vertical
// group), sizes in canvas units.
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace plat {

// How a canvas scaler turns screen pixels into canvas units.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blends the width and height ratios by `match` (0 width, 1 height), logarithmically
    Expand,              // the whole reference area stays visible: the canvas grows along one axis
    Shrink,              // the canvas never exceeds the reference area: it shrinks along one axis
};

// The scale factor (pixels per canvas unit) for a screen area.
float CanvasScaleFactor(glm::vec2 screenPixels, glm::vec2 reference, ScreenMatchMode mode, float match);

// The part of the window the canvas covers: the window narrowed (or shortened) to stay within the width-to-height
// ratios [minAspect, maxAspect], centred. A window between the two is used whole. Returns lower left and size.
struct ScreenArea {
    glm::vec2 origin{0.0f};
    glm::vec2 size{0.0f};
};
ScreenArea ClampAspect(glm::vec2 windowPixels, float minAspect, float maxAspect);

// What a child of a layout group asks for along one axis.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

// A child's place along one axis.
struct AxisSlot {
    float position = 0.0f;
    float size = 0.0f;
    bool operator==(const AxisSlot&) const = default;
};

// Lays children out one after another along the group's axis inside `available` (padding already taken off).
// Below the preferred total the sizes shrink from preferred towards min; above it the extra goes to flexible
// children (to all alike with forceExpand). What is left over is placed by `alignment` (0 start, 0.5 middle, 1 end).
std::vector<AxisSlot> DistributeAlong(std::span<const LayoutSizes> children, float available, float spacing,
                                      float alignment, bool forceExpand);

// Places one child across the group's axis: it takes the whole space when flexible or force-expanded (never less
// than its min), else its preferred size, aligned by `alignment`.
AxisSlot PlaceAcross(const LayoutSizes& child, float available, float alignment, bool forceExpand);

// The totals a group reports for itself along its axis and across it.
LayoutSizes SumAlong(std::span<const LayoutSizes> children, float spacing, float padding);
LayoutSizes MaxAcross(std::span<const LayoutSizes> children, float padding);

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridAxis { Horizontal, Vertical };  // which way cells are filled first

struct GridSettings {
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    GridAxis startAxis = GridAxis::Horizontal;
    // Where the block of cells sits when it is smaller than the area: 0..1 on each axis, y from the top.
    glm::vec2 alignment{0.0f};
};

struct GridPlacement {
    int columns = 1;
    int rows = 1;
    // Each cell's top-left corner, from the area's top-left corner, x right and y down.
    std::vector<glm::vec2> cells;
};

// Places `count` cells of a grid in an area (padding already taken off).
GridPlacement PlaceGrid(int count, glm::vec2 available, const GridSettings& settings);

}  // namespace plat
