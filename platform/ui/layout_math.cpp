/*
 * Holds the arithmetic of layout as free functions that work on plain numbers and keep no state.
 * Two of them fit the canvas to the screen by a scale factor and a clamped aspect ratio. The
 * others serve the layout groups: SumAlong and MaxAcross combine children's wishes into a total,
 * while DistributeAlong, PlaceAcross and PlaceGrid turn the available room into positions.
 * Positions count from the start of the room, after the caller has taken off its padding.
 */
#include "platform/ui/layout_math.h"

#include <algorithm>
#include <cmath>

namespace plat {

float CanvasScaleFactor(glm::vec2 screenPixels, glm::vec2 reference, ScreenMatchMode mode, float match) {
    // An empty screen or reference gives scale 1, which avoids dividing by zero or taking the
    // logarithm of zero.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screenPixels.x <= 0.0f || screenPixels.y <= 0.0f) return 1.0f;
    float byWidth = screenPixels.x / reference.x;
    float byHeight = screenPixels.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand:
            // Expand keeps the whole reference area visible, and Shrink fills the screen with it.
            // A 1600 by 900 screen with an 800 by 600 reference gives 2 and 1.5, so Expand returns
            // 1.5 and Shrink 2.
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending the logarithms keeps a screen twice as wide and half as tall at scale 1 for match 0.5.
    float t = std::clamp(match, 0.0f, 1.0f);
    float logScale = std::log2(byWidth) * (1.0f - t) + std::log2(byHeight) * t;
    return std::exp2(logScale);
}

ScreenArea ClampAspect(glm::vec2 windowPixels, float minAspect, float maxAspect) {
    ScreenArea area{{0.0f, 0.0f}, windowPixels};
    if (windowPixels.x <= 0.0f || windowPixels.y <= 0.0f) return area;
    float aspect = windowPixels.x / windowPixels.y;
    // A limit of zero or less is switched off. With a maximum of 1.6, a 2000 by 1000 window gives
    // an area 1600 wide starting at x 200.
    if (maxAspect > 0.0f && aspect > maxAspect) {
        area.size.x = std::round(windowPixels.y * maxAspect);
        area.origin.x = std::floor((windowPixels.x - area.size.x) * 0.5f);
    } else if (minAspect > 0.0f && aspect < minAspect) {
        area.size.y = std::round(windowPixels.x / minAspect);
        area.origin.y = std::floor((windowPixels.y - area.size.y) * 0.5f);
    }
    return area;
}

LayoutSizes SumAlong(std::span<const LayoutSizes> children, float spacing, float padding) {
    LayoutSizes total{padding, padding, 0.0f};
    for (std::size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes& child = children[i];
        // Gaps lie between children only, so the first one adds none and an empty list totals just
        // the padding.
        float gap = i > 0 ? spacing : 0.0f;
        total.min += child.min + gap;
        total.preferred += std::max(child.min, child.preferred) + gap;
        total.flexible += child.flexible;
    }
    return total;
}

LayoutSizes MaxAcross(std::span<const LayoutSizes> children, float padding) {
    LayoutSizes total{0.0f, 0.0f, 0.0f};
    for (const LayoutSizes& child : children) {
        total.min = std::max(total.min, child.min);
        total.preferred = std::max(total.preferred, std::max(child.min, child.preferred));
        total.flexible = std::max(total.flexible, child.flexible);
    }
    // Padding is added once, after the maximum, because the children lie side by side across this
    // axis.
    total.min += padding;
    total.preferred += padding;
    return total;
}

// Gives each child a slot in the order passed in. If even the min sizes do not fit, children keep
// them and run past the end.
std::vector<AxisSlot> DistributeAlong(std::span<const LayoutSizes> children, float available, float spacing,
                                      float alignment, bool forceExpand) {
    std::vector<AxisSlot> slots(children.size());
    if (children.empty()) return slots;
    std::vector<LayoutSizes> sizes(children.begin(), children.end());
    for (LayoutSizes& size : sizes) {
        size.preferred = std::max(size.min, size.preferred);
        // Gives each child at least one share, so children that are not flexible also grow into
        // spare room.
        if (forceExpand) size.flexible = std::max(size.flexible, 1.0f);
    }
    LayoutSizes total = SumAlong(sizes, spacing, 0.0f);

    // Between min and preferred the children shrink together; past preferred the flexible ones share the rest.
    float shrink = 1.0f;
    float extraPerFlex = 0.0f;
    if (available < total.preferred) {
        float range = total.preferred - total.min;
        // Two children with min 20, preferred 60 and spacing 10 total 50 and 130. In a room of 90
        // the factor is 0.5 and each gets 40. A zero range means min equals preferred, so the
        // factor has no effect.
        shrink = range > 0.0f ? std::clamp((available - total.min) / range, 0.0f, 1.0f) : 0.0f;
    } else if (total.flexible > 0.0f) {
        // With those children, a room of 170 and flexible values 1 and 3, the spare 40 gives 10
        // per share, so they become 70 and 90.
        extraPerFlex = (available - total.preferred) / total.flexible;
    }

    float used = 0.0f;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const LayoutSizes& size = sizes[i];
        float length = size.min + (size.preferred - size.min) * shrink + size.flexible * extraPerFlex;
        slots[i].size = length;
        used += length + (i > 0 ? spacing : 0.0f);
    }
    // Alignment moves the children only when room is left over; on overflow they start at 0.
    float position = std::max(0.0f, available - used) * alignment;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].position = position;
        position += slots[i].size + spacing;
    }
    return slots;
}

AxisSlot PlaceAcross(const LayoutSizes& child, float available, float alignment, bool forceExpand) {
    // Raising preferred to min also keeps the bounds of the clamp below in order, which std::clamp
    // requires.
    float preferred = std::max(child.min, child.preferred);
    float size = (forceExpand || child.flexible > 0.0f) ? std::max(available, child.min)
                                                        : std::clamp(available, child.min, preferred);
    return {(available - size) * alignment, size};
}

GridPlacement PlaceGrid(int count, glm::vec2 available, const GridSettings& settings) {
    GridPlacement grid;
    if (count <= 0) return grid;
    glm::vec2 step = settings.cellSize + settings.spacing;
    // A line of n cells has n - 1 gaps, so one spacing is added back before dividing: 320 with
    // cells of 100 and spacing 10 gives 3. The small extra keeps rounding error from losing an
    // exact fit. A step of zero or less cannot be divided by, so all cells count as fitting.
    auto fitting = [&](int axis) {
        if (step[axis] <= 0.0f) return count;
        return std::max(1,
                        static_cast<int>(std::floor((available[axis] + settings.spacing[axis] + 0.001f) / step[axis])));
    };
    int columns = 1;
    int rows = 1;
    switch (settings.constraint) {
        case GridConstraint::FixedColumnCount:
            columns = std::max(1, settings.constraintCount);
            rows = (count + columns - 1) / columns;
            break;
        case GridConstraint::FixedRowCount:
            rows = std::max(1, settings.constraintCount);
            columns = (count + rows - 1) / rows;
            break;
        case GridConstraint::Flexible:
            if (settings.startAxis == GridAxis::Horizontal) {
                columns = std::min(count, fitting(0));
                rows = (count + columns - 1) / columns;
            } else {
                rows = std::min(count, fitting(1));
                columns = (count + rows - 1) / rows;
            }
            break;
    }
    grid.columns = columns;
    grid.rows = rows;
    glm::vec2 block{columns * settings.cellSize.x + (columns - 1) * settings.spacing.x,
                    rows * settings.cellSize.y + (rows - 1) * settings.spacing.y};
    // Aligns the grid as one block, so a short last row starts at the block's left edge. A block
    // larger than the room starts at 0.
    glm::vec2 start = glm::max(available - block, glm::vec2(0.0f)) * settings.alignment;
    grid.cells.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Horizontal fills row by row, and vertical column by column. Index 5 lands in column 2,
        // row 1 with 3 columns, or in column 1, row 2 with 3 rows.
        int column = settings.startAxis == GridAxis::Horizontal ? i % columns : i / rows;
        int row = settings.startAxis == GridAxis::Horizontal ? i / columns : i % rows;
        grid.cells.push_back(start + glm::vec2(column, row) * step);
    }
    return grid;
}

}  // namespace plat
