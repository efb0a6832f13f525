// Rectangle transforms: the UI's placement by anchors and pivot inside the parent's rectangle.
//
// The anchors are fractions of the parent's rectangle; the pivot a fraction of the own one. The rectangle's size is
// the distance between the anchors plus sizeDelta, and the pivot sits anchoredPosition away from the anchor point.
// A RectTransform without a rectangle parent (a canvas root) is sized by its sizeDelta alone.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/scene/transform.h"

namespace plat {

// A rectangle: lower-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
  public:
    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchor);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 size);
    // Lower and upper corner offsets from their anchors.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 offset);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 offset);

    // The rectangle in its own space: the pivot is at the origin.
    plat::Rect Rect() const;
    glm::vec2 Size() const { return {Rect().width, Rect().height}; }
    // Sets the size along one axis (0 x, 1 y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The four corners in world space: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> WorldCorners() const;
    std::array<glm::vec3, 4> LocalCorners() const;

    // The parent's rectangle, or none for a canvas root.
    RectTransform* ParentRect() const;

    // Raised after the own rectangle changed size (layout and graphics listen).
    Event<> rectChanged;

  protected:
    void LocalPositionChanged() override;
    void ParentChanged() override;

  private:
    // Places the pivot from the anchors and the parent's rectangle, then does the same for rectangle children.
    void Relayout(bool sizeChanged);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    bool placing_ = false;
};

}  // namespace plat
