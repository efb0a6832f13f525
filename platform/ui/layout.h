// Layout components: layout elements, horizontal, vertical and grid groups, and the fitters; and the rebuild that
// runs them after LateUpdate (or at once, when code needs the sizes in the same frame). Their setters mark the tree
// for the next layout when a value changes.
//
// A rebuild works one axis at a time, widths first: it gathers min, preferred and flexible sizes from the leaves
// up, then sets sizes and places children from the root down. Heights come second because wrapped text grows
// taller when it is made narrower.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/layout_math.h"

namespace plat {

// Overrides what a child asks of its layout group; a negative value leaves that size alone.
class LayoutElement : public Component {
  public:
    using Requires = plat::Requires<RectTransform>;
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore) { SetLayoutInput(ignoreLayout_, ignore); }
    glm::vec2 MinSize() const { return min_; }
    void SetMinSize(glm::vec2 size) { SetLayoutInput(min_, size); }
    glm::vec2 PreferredSize() const { return preferred_; }
    void SetPreferredSize(glm::vec2 size) { SetLayoutInput(preferred_, size); }
    glm::vec2 FlexibleSize() const { return flexible_; }
    void SetFlexibleSize(glm::vec2 size) { SetLayoutInput(flexible_, size); }

  private:
    bool ignoreLayout_ = false;
    glm::vec2 min_{-1.0f};
    glm::vec2 preferred_{-1.0f};
    glm::vec2 flexible_{-1.0f};
};

// Padding inside a group: left, right, top, bottom.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    bool operator==(const Padding&) const = default;
};

// Where children sit in a group's spare room: 0..1 across, 0..1 down (0 top).
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class LayoutGroup : public Component {
  public:
    using Requires = plat::Requires<RectTransform>;

    Padding GetPadding() const { return padding_; }
    void SetPadding(Padding padding) { SetLayoutInput(padding_, padding); }
    ChildAlignment Alignment() const { return alignment_; }
    void SetChildAlignment(ChildAlignment alignment) { SetLayoutInput(alignment_, alignment); }

    // The group's own sizes along an axis, from its children (filled by the rebuild).
    LayoutSizes Sizes(int axis) const { return sizes_[axis]; }
    // The rebuild's two halves for one axis.
    virtual void CalculateInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

  protected:
    // The children taking part, in sibling order: active, without IgnoreLayout.
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform& Rect() const;
    // The alignment as a 0..1 fraction: x from the left, y from the top.
    glm::vec2 AlignmentFraction() const;
    // Sets a child's size and its position from the group's top-left corner along an axis.
    static void PlaceChild(RectTransform& child, int axis, float position, float size);

    Padding padding_;
    ChildAlignment alignment_ = ChildAlignment::UpperLeft;
    LayoutSizes sizes_[2];
};

// Children in a row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
  public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { SetLayoutInput(spacing_, spacing); }
    bool ChildControlWidth() const { return control_[0]; }
    bool ChildControlHeight() const { return control_[1]; }
    void SetChildControlSize(bool width, bool height) {
        SetLayoutInput(control_[0], width), SetLayoutInput(control_[1], height);
    }
    void SetChildControlWidth(bool on) { SetLayoutInput(control_[0], on); }
    void SetChildControlHeight(bool on) { SetLayoutInput(control_[1], on); }
    bool ChildForceExpandWidth() const { return expand_[0]; }
    bool ChildForceExpandHeight() const { return expand_[1]; }
    void SetChildForceExpand(bool width, bool height) {
        SetLayoutInput(expand_[0], width), SetLayoutInput(expand_[1], height);
    }
    void SetChildForceExpandWidth(bool on) { SetLayoutInput(expand_[0], on); }
    void SetChildForceExpandHeight(bool on) { SetLayoutInput(expand_[1], on); }
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool reverse) { SetLayoutInput(reverse_, reverse); }

    void CalculateInput(int axis) override;
    void SetLayout(int axis) override;

  protected:
    explicit LinearLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

  private:
    int mainAxis_;
    float spacing_ = 0.0f;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
    bool reverse_ = false;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

class GridLayoutGroup : public LayoutGroup {
  public:
    const GridSettings& Settings() const { return settings_; }
    glm::vec2 CellSize() const { return settings_.cellSize; }
    void SetCellSize(glm::vec2 size) { SetLayoutInput(settings_.cellSize, size); }
    glm::vec2 Spacing() const { return settings_.spacing; }
    void SetSpacing(glm::vec2 spacing) { SetLayoutInput(settings_.spacing, spacing); }
    GridConstraint Constraint() const { return settings_.constraint; }
    void SetConstraint(GridConstraint constraint) { SetLayoutInput(settings_.constraint, constraint); }
    // The columns or rows that a fixed constraint keeps.
    int ConstraintCount() const { return settings_.constraintCount; }
    void SetConstraintCount(int count) { SetLayoutInput(settings_.constraintCount, count); }
    GridAxis StartAxis() const { return settings_.startAxis; }
    void SetStartAxis(GridAxis axis) { SetLayoutInput(settings_.startAxis, axis); }

    void CalculateInput(int axis) override;
    void SetLayout(int axis) override;

  private:
    GridSettings settings_;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to what its content asks for (a scroll view's content, a label that grows).
class ContentSizeFitter : public Component {
  public:
    using Requires = plat::Requires<RectTransform>;
    FitMode HorizontalFit() const { return fit_[0]; }
    FitMode VerticalFit() const { return fit_[1]; }
    void SetFit(FitMode horizontal, FitMode vertical) {
        SetLayoutInput(fit_[0], horizontal), SetLayoutInput(fit_[1], vertical);
    }
    void SetHorizontalFit(FitMode fit) { SetLayoutInput(fit_[0], fit); }
    void SetVerticalFit(FitMode fit) { SetLayoutInput(fit_[1], fit); }
    void Fit(int axis);

  private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

// Keeps its rectangle at a width-to-height ratio.
class AspectRatioFitter : public Component {
  public:
    using Requires = plat::Requires<RectTransform>;
    AspectMode Mode() const { return mode_; }
    void SetMode(AspectMode mode) { SetLayoutInput(mode_, mode); }
    float AspectRatio() const { return ratio_; }
    void SetAspectRatio(float ratio) { SetLayoutInput(ratio_, ratio); }
    void Fit();

  private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1.0f;
};

// What an object asks of its parent's layout along an axis: from its own group, text or image, then its
// LayoutElement's overrides.
LayoutSizes LayoutSizesOf(const RectTransform& rect, int axis);

struct LayoutRebuilder {
    // Lays out the tree under the rectangle now: groups, fitters and aspect fitters.
    static void Rebuild(RectTransform& root);
};

}  // namespace plat
