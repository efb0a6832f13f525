/*
 * Runs the layout components over a tree of rectangles. CalculateInputs climbs from the leaves and
 * stores each enabled group's wishes in sizes_; SetLayouts then descends, letting fitters size a
 * rectangle before its group divides that size among the children. LayoutSizesOf joins the two
 * passes: groups and fitters both ask it what an object wants. Rebuild completes both passes for
 * the horizontal axis (0) before starting the vertical one (1), because heights may depend on the
 * final widths.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

namespace plat {

PLAT_ENUM(ChildAlignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
          LowerCenter, LowerRight);
PLAT_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount);
PLAT_ENUM(GridAxis, Horizontal, Vertical);
PLAT_ENUM(FitMode, Unconstrained, MinSize, PreferredSize);
PLAT_ENUM(AspectMode, None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent);
PLAT_RECORD(Padding, left, right, top, bottom);
PLAT_REGISTER(LayoutElement, Component, PLAT_PROPERTY(ignoreLayout, IgnoreLayout, SetIgnoreLayout),
              PLAT_PROPERTY(minSize, MinSize, SetMinSize),
              PLAT_PROPERTY(preferredSize, PreferredSize, SetPreferredSize),
              PLAT_PROPERTY(flexibleSize, FlexibleSize, SetFlexibleSize));
PLAT_REGISTER(LayoutGroup, Component, PLAT_PROPERTY(padding, GetPadding, SetPadding),
              PLAT_PROPERTY(childAlignment, Alignment, SetChildAlignment));
PLAT_REGISTER(LinearLayoutGroup, LayoutGroup, PLAT_PROPERTY(spacing, Spacing, SetSpacing),
              PLAT_PROPERTY(childControlWidth, ChildControlWidth, SetChildControlWidth),
              PLAT_PROPERTY(childControlHeight, ChildControlHeight, SetChildControlHeight),
              PLAT_PROPERTY(childForceExpandWidth, ChildForceExpandWidth, SetChildForceExpandWidth),
              PLAT_PROPERTY(childForceExpandHeight, ChildForceExpandHeight, SetChildForceExpandHeight),
              PLAT_PROPERTY(reverseArrangement, ReverseArrangement, SetReverseArrangement));
PLAT_REGISTER(HorizontalLayoutGroup, LinearLayoutGroup);
PLAT_REGISTER(VerticalLayoutGroup, LinearLayoutGroup);
PLAT_REGISTER(GridLayoutGroup, LayoutGroup, PLAT_PROPERTY(cellSize, CellSize, SetCellSize),
              PLAT_PROPERTY(spacing, Spacing, SetSpacing), PLAT_PROPERTY(constraint, Constraint, SetConstraint),
              PLAT_PROPERTY(constraintCount, ConstraintCount, SetConstraintCount),
              PLAT_PROPERTY(startAxis, StartAxis, SetStartAxis));
PLAT_REGISTER(ContentSizeFitter, Component, PLAT_PROPERTY(horizontalFit, HorizontalFit, SetHorizontalFit),
              PLAT_PROPERTY(verticalFit, VerticalFit, SetVerticalFit));
PLAT_REGISTER(AspectRatioFitter, Component, PLAT_PROPERTY(aspectMode, Mode, SetMode),
              PLAT_PROPERTY(aspectRatio, AspectRatio, SetAspectRatio));

namespace {

// A component that is disabled or on an inactive object counts as absent, so switching it off
// removes its effect from the next layout.
template <class T>
T* EnabledOn(const GameObject& object) {
    Ref<T> found = object.GetComponent<T>();
    return found && found->IsActiveAndEnabled() ? found.Get() : nullptr;
}

}  // namespace

LayoutSizes LayoutSizesOf(const RectTransform& rect, int axis) {
    const GameObject& object = rect.GameObject();
    LayoutSizes sizes{0.0f, 0.0f, 0.0f};
    // An enabled group speaks for the whole object, and its graphics are then not asked. Its sizes
    // are those stored by the last CalculateInput for this axis, so that must have run first.
    if (LayoutGroup* group = EnabledOn<LayoutGroup>(object)) {
        sizes = group->Sizes(axis);
    } else {
        for (const Ref<Graphic>& graphic : object.GetComponents<Graphic>()) {
            LayoutSizes own;
            if (graphic->IsActiveAndEnabled() && graphic->LayoutInput(axis, own)) {
                // Several graphics on one object overlap rather than stack, so the largest request
                // wins for each size.
                sizes.min = std::max(sizes.min, own.min);
                sizes.preferred = std::max(sizes.preferred, own.preferred);
                sizes.flexible = std::max(sizes.flexible, own.flexible);
            }
        }
    }
    if (LayoutElement* element = EnabledOn<LayoutElement>(object)) {
        // Zero is a real override here; only a negative value keeps the size gathered above.
        if (element->MinSize()[axis] >= 0.0f) sizes.min = element->MinSize()[axis];
        if (element->PreferredSize()[axis] >= 0.0f) sizes.preferred = element->PreferredSize()[axis];
        if (element->FlexibleSize()[axis] >= 0.0f) sizes.flexible = element->FlexibleSize()[axis];
    }
    // An override can push min above preferred. With min 50 and preferred 30, preferred becomes
    // 50, so callers can rely on min not exceeding it.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

// Both CalculateInput and SetLayout use this list, so the children measured are the ones placed. A
// child left out through IgnoreLayout gets no slot, yet the rebuild still visits it and lays out
// its own subtree.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (plat::Transform* child : Transform().Children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (!rect || !rect->GameObject().ActiveInHierarchy()) continue;
        if (LayoutElement* element = EnabledOn<LayoutElement>(rect->GameObject()))
            if (element->IgnoreLayout()) continue;
        children.push_back(rect);
    }
    return children;
}

RectTransform& LayoutGroup::Rect() const {
    return dynamic_cast<RectTransform&>(Transform());
}

glm::vec2 LayoutGroup::AlignmentFraction() const {
    // The nine alignments run left to right, then top to bottom.
    const std::div_t cell = std::div(static_cast<int>(alignment_), 3);
    return {static_cast<float>(cell.rem) * 0.5f, static_cast<float>(cell.quot) * 0.5f};
}

// Takes a position that grows rightwards or downwards and turns it into an anchored position,
// where y grows upwards. Values are written only when they differ, so a repeated layout with the
// same result leaves the child untouched.
void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) {
    glm::vec2 anchorMin = child.AnchorMin();
    glm::vec2 anchorMax = child.AnchorMax();
    // Pins both anchors to the parent's left edge or top edge. With the anchors together on this
    // axis, sizeDelta is the size itself and not a difference from the parent's size.
    float anchor = axis == 0 ? 0.0f : 1.0f;
    if (anchorMin[axis] != anchor || anchorMax[axis] != anchor) {
        anchorMin[axis] = anchorMax[axis] = anchor;
        child.SetAnchorMin(anchorMin);
        child.SetAnchorMax(anchorMax);
    }
    glm::vec2 sizeDelta = child.SizeDelta();
    if (sizeDelta[axis] != size) {
        sizeDelta[axis] = size;
        child.SetSizeDelta(sizeDelta);
    }
    glm::vec2 anchored = child.AnchoredPosition();
    float pivot = child.Pivot()[axis];
    // The anchored position locates the pivot, so the pivot's share of the size is added. For
    // position 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30; with pivot 0 at the
    // bottom, y becomes -50.
    anchored[axis] = axis == 0 ? position + size * pivot : -position - size * (1.0f - pivot);
    if (anchored != child.AnchoredPosition()) child.SetAnchoredPosition(anchored);
}

// A child whose size is not controlled reports its present size as both min and preferred, with no
// flexibility. Reversed order is ignored here because neither a sum nor a maximum depends on
// order.
void LinearLayoutGroup::CalculateInput(int axis) {
    std::vector<LayoutSizes> children;
    for (RectTransform* child : LayoutChildren()) {
        LayoutSizes sizes =
            control_[axis] ? LayoutSizesOf(*child, axis) : LayoutSizes{child->Size()[axis], child->Size()[axis], 0.0f};
        children.push_back(sizes);
    }
    float padding = axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
    sizes_[axis] = axis == mainAxis_ ? SumAlong(children, spacing_, padding) : MaxAcross(children, padding);
}

void LinearLayoutGroup::SetLayout(int axis) {
    std::vector<RectTransform*> children = LayoutChildren();
    // Reversing comes before the sizes are gathered, so that sizes[i] and children[i] describe the
    // same child.
    if (reverse_) std::reverse(children.begin(), children.end());
    std::vector<LayoutSizes> sizes;
    for (RectTransform* child : children)
        sizes.push_back(control_[axis] ? LayoutSizesOf(*child, axis)
                                       : LayoutSizes{child->Size()[axis], child->Size()[axis], 0.0f});
    float start = axis == 0 ? padding_.left : padding_.top;
    // Uses the rectangle's present size, so a parent group or fitter must already have set it for
    // this axis.
    float available =
        Rect().Size()[axis] - (axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom);
    float alignment = AlignmentFraction()[axis];
    if (axis == mainAxis_) {
        std::vector<AxisSlot> slots = DistributeAlong(sizes, available, spacing_, alignment, expand_[axis]);
        for (std::size_t i = 0; i < children.size(); ++i) {
            // A child whose size the group does not control keeps it, and sits in its slot by the alignment: an
            // expanded slot spaces the children out without stretching them.
            if (control_[axis]) {
                PlaceChild(*children[i], axis, start + slots[i].position, slots[i].size);
            } else {
                float own = sizes[i].preferred;
                // The spare part of the slot is shared out by the alignment. A child 40 wide in a
                // slot of 100 starts 30 into it when centred.
                PlaceChild(*children[i], axis, start + slots[i].position + (slots[i].size - own) * alignment, own);
            }
        }
    } else {
        for (std::size_t i = 0; i < children.size(); ++i) {
            AxisSlot slot = PlaceAcross(sizes[i], available, alignment, expand_[axis] && control_[axis]);
            // An uncontrolled child is not clamped to the room. At 140 in a room of 100 it is
            // offset by -20 when centred and sticks out equally on both sides.
            if (!control_[axis]) slot = {(available - sizes[i].preferred) * alignment, sizes[i].preferred};
            PlaceChild(*children[i], axis, start + slot.position, slot.size);
        }
    }
}

// Estimates the number of columns for the width, and counts real rows for the height once the
// width is known.
void GridLayoutGroup::CalculateInput(int axis) {
    int count = static_cast<int>(LayoutChildren().size());
    float padding = axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
    int lines = 1;
    if (axis == 0) {
        if (settings_.constraint == GridConstraint::FixedColumnCount)
            lines = settings_.constraintCount;
        else if (settings_.constraint == GridConstraint::FixedRowCount)
            lines = (count + settings_.constraintCount - 1) / std::max(1, settings_.constraintCount);
        else
            lines = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    } else {
        // The width was set by the earlier horizontal pass, so the rows counted here match the
        // width the grid really has.
        float width = Rect().Size().x - padding_.left - padding_.right;
        GridPlacement grid = PlaceGrid(count, {width, 1e9f}, settings_);
        lines = count > 0 ? grid.rows : 0;
    }
    // Cells that no child fills take no room: 5 fixed columns with 3 children ask for 3. An empty
    // grid asks for its padding alone.
    lines = std::min(std::max(lines, 0), std::max(count, 0));
    // There is one gap fewer than there are lines, so 3 lines of 100 with spacing 10 take 320. Min
    // and preferred are equal because cells do not shrink.
    float size = lines > 0 ? lines * settings_.cellSize[axis] + (lines - 1) * settings_.spacing[axis] : 0.0f;
    sizes_[axis] = {size + padding, size + padding, 0.0f};
}

void GridLayoutGroup::SetLayout(int axis) {
    std::vector<RectTransform*> children = LayoutChildren();
    glm::vec2 available = Rect().Size() - glm::vec2(padding_.left + padding_.right, padding_.top + padding_.bottom);
    // Works on a copy, since the alignment belongs to the group and is only filled in for this
    // call.
    GridSettings settings = settings_;
    settings.alignment = AlignmentFraction();
    GridPlacement grid = PlaceGrid(static_cast<int>(children.size()), available, settings);
    glm::vec2 start(padding_.left, padding_.top);
    for (std::size_t i = 0; i < children.size(); ++i)
        PlaceChild(*children[i], axis, start[axis] + grid.cells[i][axis], settings_.cellSize[axis]);
}

// Reads the object's own wishes, so CalculateInputs must have covered this axis. It runs after the
// parent group has placed this rectangle, so the fitted size replaces the one the parent gave.
void ContentSizeFitter::Fit(int axis) {
    if (fit_[axis] == FitMode::Unconstrained) return;
    auto& rect = dynamic_cast<RectTransform&>(Transform());
    LayoutSizes sizes = LayoutSizesOf(rect, axis);
    float size = fit_[axis] == FitMode::MinSize ? sizes.min : sizes.preferred;
    if (rect.Size()[axis] != size) rect.SetSizeWithCurrentAnchors(axis, size);
}

void AspectRatioFitter::Fit() {
    // A ratio of zero or less is ignored, as the ratio is used as a divisor below.
    if (mode_ == AspectMode::None || ratio_ <= 0.0f) return;
    auto& rect = dynamic_cast<RectTransform&>(Transform());
    glm::vec2 size = rect.Size();
    switch (mode_) {
        case AspectMode::WidthControlsHeight:
            rect.SetSizeWithCurrentAnchors(1, size.x / ratio_);
            return;
        case AspectMode::HeightControlsWidth:
            rect.SetSizeWithCurrentAnchors(0, size.y * ratio_);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            RectTransform* parent = rect.ParentRect();
            if (!parent) return;
            glm::vec2 area = parent->Size();
            glm::vec2 fitted{area.x, area.x / ratio_};
            bool tooTall = fitted.y > area.y;
            // Starts from the full parent width and changes to full height when that suits the
            // mode. In a 200 by 100 parent with ratio 1, the first try is 200 by 200 and too tall:
            // FitInParent takes 100 by 100, while EnvelopeParent keeps 200 by 200 and covers the
            // parent.
            if (tooTall == (mode_ == AspectMode::FitInParent)) fitted = {area.y * ratio_, area.y};
            // Centred in the parent, sized by the anchors' own stretch.
            rect.SetAnchorMin(glm::vec2(0.0f));
            rect.SetAnchorMax(glm::vec2(1.0f));
            // With the anchors at the parent's corners, the size is the parent's plus sizeDelta,
            // so 100 by 100 inside 200 by 100 needs (-100, 0).
            rect.SetSizeDelta(fitted - area);
            rect.SetAnchoredPosition(glm::vec2(0.0f));
            return;
        }
        case AspectMode::None:
            return;
    }
}

namespace {

// Children come first because a group adds up the sizes its child groups have just stored.
// Inactive subtrees are skipped.
void CalculateInputs(RectTransform& rect, int axis) {
    for (Transform* child : rect.Children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child))
            if (childRect->GameObject().ActiveInHierarchy()) CalculateInputs(*childRect, axis);
    if (LayoutGroup* group = EnabledOn<LayoutGroup>(rect.GameObject())) group->CalculateInput(axis);
}

// The order matters: fitters settle this rectangle, the group then divides it, and only then do
// the children lay out inside the sizes they were given.
void SetLayouts(RectTransform& rect, int axis) {
    const GameObject& object = rect.GameObject();
    if (ContentSizeFitter* fitter = EnabledOn<ContentSizeFitter>(object)) fitter->Fit(axis);
    // Waits for the vertical pass, when the width from the first pass and the fitted height are
    // both in place.
    if (axis == 1)
        if (AspectRatioFitter* aspect = EnabledOn<AspectRatioFitter>(object)) aspect->Fit();
    if (LayoutGroup* group = EnabledOn<LayoutGroup>(object)) group->SetLayout(axis);
    for (Transform* child : rect.Children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child))
            if (childRect->GameObject().ActiveInHierarchy()) SetLayouts(*childRect, axis);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayouts(root, axis);
    }
}

}  // namespace plat
