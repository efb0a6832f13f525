/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a local position, and computes the
 * rectangle on demand. A setter returns early when nothing changes, stores the new value, marks
 * the layout unless it is a pure move, and then calls Relayout, which places this transform and
 * runs down through its direct rectangle children. In the other direction, LocalPositionChanged
 * works out the anchored position again after the local position was set from elsewhere.
 */
#include "platform/scene/rect_transform.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout_marks.h"

namespace plat {

PLAT_REGISTER(RectTransform, Transform, PLAT_PROPERTY(anchorMin, AnchorMin, SetAnchorMin),
              PLAT_PROPERTY(anchorMax, AnchorMax, SetAnchorMax), PLAT_PROPERTY(pivot, Pivot, SetPivot),
              PLAT_PROPERTY(sizeDelta, SizeDelta, SetSizeDelta),
              PLAT_PROPERTY(anchoredPosition, AnchoredPosition, SetAnchoredPosition),
              PLAT_PROPERTY(offsetMin, OffsetMin, SetOffsetMin), PLAT_PROPERTY(offsetMax, OffsetMax, SetOffsetMax));

namespace {

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) {
    return a + (b - a) * t;
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
    return Parent() ? dynamic_cast<RectTransform*>(Parent()) : nullptr;
}

Rect RectTransform::Rect() const {
    glm::vec2 size = sizeDelta_;
    // With anchors 0 and 1, a parent 400 wide and a sizeDelta of -20, the width is 380, and a
    // pivot of 0.5 puts x at -190. Nothing is cached, so each call climbs the rectangle parents.
    if (RectTransform* parent = ParentRect()) size += (anchorMax_ - anchorMin_) * parent->Rect().Size();
    return plat::Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    if (anchorMin_ == anchor) return;
    anchorMin_ = anchor;
    MarkLayoutDirty(*this);
    Relayout(true);
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    if (anchorMax_ == anchor) return;
    anchorMax_ = anchor;
    MarkLayoutDirty(*this);
    Relayout(true);
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    if (pivot_ == pivot) return;
    pivot_ = pivot;
    MarkLayoutDirty(*this);
    Relayout(true);
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    if (anchoredPosition_ == position) return;
    // A move alone changes no size, so it leaves the layout alone (a layout group places its children again at its
    // next layout): markers and labels that bob every frame would otherwise lay their canvas out every frame.
    anchoredPosition_ = position;
    Relayout(false);
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
    if (sizeDelta_ == size) return;
    sizeDelta_ = size;
    MarkLayoutDirty(*this);
    Relayout(true);
}

glm::vec2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    glm::vec2 change = offset - OffsetMin();
    if (change == glm::vec2(0.0f)) return;
    // Moves the lower corner and holds the upper one: at size 100, pivot 0.5 and position 0, going
    // from -50 to -30 gives size 80 and position 10, so OffsetMax stays 50.
    sizeDelta_ -= change;
    anchoredPosition_ += change * (glm::vec2(1.0f) - pivot_);
    MarkLayoutDirty(*this);
    Relayout(true);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 change = offset - OffsetMax();
    if (change == glm::vec2(0.0f)) return;
    sizeDelta_ += change;
    // The pivot's share of the growth keeps OffsetMin where it was.
    anchoredPosition_ += change * pivot_;
    MarkLayoutDirty(*this);
    Relayout(true);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    float parentSize = 0.0f;
    if (RectTransform* parent = ParentRect()) parentSize = parent->Rect().Size()[axis];
    // For a size of 300 in a parent 400 wide with anchors 0.25 and 0.75, the anchors supply 200,
    // so sizeDelta becomes 100.
    float sizeDelta = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    if (sizeDelta_[axis] == sizeDelta) return;
    sizeDelta_[axis] = sizeDelta;
    MarkLayoutDirty(*this);
    Relayout(true);
}

std::array<glm::vec3, 4> RectTransform::LocalCorners() const {
    plat::Rect rect = Rect();
    return {glm::vec3(rect.x, rect.y, 0.0f), glm::vec3(rect.x, rect.y + rect.height, 0.0f),
            glm::vec3(rect.x + rect.width, rect.y + rect.height, 0.0f), glm::vec3(rect.x + rect.width, rect.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    auto corners = LocalCorners();
    for (auto& corner : corners) corner = TransformPoint(corner);
    return corners;
}

void RectTransform::LocalPositionChanged() {
    // While Relayout places the rectangle, anchoredPosition_ is the source and must not be derived
    // back from the result.
    if (placing_) return;
    glm::vec2 reference(0.0f);
    if (RectTransform* parent = ParentRect()) {
        plat::Rect area = parent->Rect();
        reference = area.Min() + Lerp(anchorMin_, anchorMax_, pivot_) * area.Size();
    }
    anchoredPosition_ = glm::vec2(localPosition_) - reference;
    // Children's rectangles do not move relative to this one.
}

void RectTransform::ParentChanged() {
    Relayout(true);
}

void RectTransform::Relayout(bool sizeChanged) {
    glm::vec2 reference(0.0f);
    if (RectTransform* parent = ParentRect()) {
        plat::Rect area = parent->Rect();
        // The anchor point lies between the anchors at the pivot's fraction: with anchors 0 and 1,
        // pivot 0.25 and a parent spanning -200 to 200, it is -200 + 0.25 * 400 = -100.
        reference = area.Min() + Lerp(anchorMin_, anchorMax_, pivot_) * area.Size();
    }
    glm::vec2 place = reference + anchoredPosition_;
    if (place != glm::vec2(localPosition_)) {
        placing_ = true;
        SetLocalPosition(glm::vec3(place, localPosition_.z));
        placing_ = false;
    }
    if (!sizeChanged) return;
    // Children are placed before the event below, so its listeners find them up to date. A plain
    // transform among the children ends the descent there.
    for (Transform* child : Children())
        if (auto* rect = dynamic_cast<RectTransform*>(child)) rect->Relayout(true);
    rectChanged.Dispatch();
}

}  // namespace plat
