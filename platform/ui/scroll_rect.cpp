/*
 * Moves a content rectangle inside a viewport in answer to drags, the wheel and leftover velocity.
 * The content's actual place is the source of truth: handlers first read it into the two axes with
 * SyncFromContent, change the axes, then write the result back through PlaceContent, which also
 * raises onValueChanged. Velocity lives only in the axes and survives the sync, so a fling
 * continues from frame to frame in LateUpdate. Inside the axes the vertical position grows
 * downwards from the top, while the public values grow upwards, hence the sign flips and the 1 -
 * y.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace plat {

PLAT_ENUM(ScrollMovement, Unrestricted, Elastic, Clamped);
PLAT_RECORD(ScrollSettings, movement, elasticity, inertia, decelerationRate);
PLAT_REGISTER(ScrollRect, Component, PLAT_PROPERTY(content, Content, SetContent),
              PLAT_PROPERTY(viewport, ViewportRect, SetViewport), PLAT_PROPERTY(horizontal, Horizontal, SetHorizontal),
              PLAT_PROPERTY(vertical, Vertical, SetVertical), PLAT_PROPERTY(movement, Movement, SetMovement),
              PLAT_PROPERTY(scrollSensitivity, ScrollSensitivity, SetScrollSensitivity));

namespace {

// The bounds of a rectangle in another rectangle's space.
plat::Rect BoundsIn(const RectTransform& rect, const RectTransform& space) {
    // Starts inverted so the first corner sets both limits. Taking all the corners gives an
    // upright box even when the content is rotated or scaled against the view.
    glm::vec2 low(1e30f), high(-1e30f);
    for (const glm::vec3& corner : rect.WorldCorners()) {
        glm::vec2 local(space.InverseTransformPoint(corner));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

float UnscaledStep() {
    return Engine::Exists() ? Engine::Current().Time().UnscaledDeltaTime() : 0.0f;
}

}  // namespace

RectTransform& ScrollRect::Viewport() const {
    if (viewport_) return *viewport_;
    // Casting to a reference throws if the transform is of another type, so this relies on the
    // RectTransform named in Requires.
    return dynamic_cast<RectTransform&>(Transform());
}

float ScrollRect::ScrolledOf(int axis) const {
    if (!content_) return 0.0f;
    RectTransform& view = Viewport();
    plat::Rect viewRect = view.Rect();
    plat::Rect content = BoundsIn(*content_, view);
    // Horizontal: how far the content's left edge moved left of the view's; vertical: how far its top moved up.
    if (axis == 0) return viewRect.x - content.x;
    // Rect.y is the bottom edge, so the tops are compared: a content top at 450 against a view top
    // at 300 means 150 scrolled.
    return (content.y + content.height) - (viewRect.y + viewRect.height);
}

void ScrollRect::SyncFromContent() {
    if (!content_) return;
    RectTransform& view = Viewport();
    plat::Rect viewRect = view.Rect();
    plat::Rect content = BoundsIn(*content_, view);
    axes_[0].SetExtent(content.width, viewRect.width);
    axes_[1].SetExtent(content.height, viewRect.height);
    // Read after both extents, and unclamped, so a stretch survives the sync.
    for (int axis = 0; axis < 2; ++axis) axes_[axis].SetPosition(ScrolledOf(axis));
}

void ScrollRect::PlaceContent() {
    if (!content_) return;
    glm::vec2 anchored = content_->AnchoredPosition();
    // Scrolling right moves the content left; scrolling down the list moves the content up.
    anchored.x += ScrolledOf(0) - axes_[0].Position();
    anchored.y += axes_[1].Position() - ScrolledOf(1);
    if (anchored != content_->AnchoredPosition()) content_->SetAnchoredPosition(anchored);
    glm::vec2 normalized = NormalizedPosition();
    if (normalized != lastNormalized_) {
        // Stored before the dispatch, so a listener that sets the same position again does not
        // raise the event endlessly.
        lastNormalized_ = normalized;
        onValueChanged.Dispatch(normalized);
    }
}

glm::vec2 ScrollRect::Velocity() const {
    return {axes_[0].Velocity(), -axes_[1].Velocity()};
}

void ScrollRect::SetVelocity(glm::vec2 velocity) {
    axes_[0].SetVelocity(velocity.x);
    axes_[1].SetVelocity(-velocity.y);
}

void ScrollRect::StopMovement() {
    axes_[0].Stop();
    axes_[1].Stop();
}

glm::vec2 ScrollRect::NormalizedPosition() {
    SyncFromContent();
    float x = axes_[0].Range() > 0.0f ? axes_[0].Normalized() : 0.0f;
    // Vertical runs from 1 at the top to 0 at the bottom.
    float y = axes_[1].Range() > 0.0f ? 1.0f - axes_[1].Normalized() : 1.0f;
    return {x, y};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    SyncFromContent();
    axes_[0].SetNormalized(position.x);
    axes_[1].SetNormalized(1.0f - position.y);
    PlaceContent();
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    // The other axis is read and passed back, so it keeps its place.
    SetNormalizedPosition({value, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({NormalizedPosition().x, value});
}

glm::vec2 ScrollRect::PointerInViewport(const PointerEventData& event) const {
    Canvas* canvas = Canvas::Of(GameObject());
    glm::vec2 world = canvas ? canvas->ScreenToCanvas(event.position) : event.position;
    // Measured in the viewport, which stays still while the content moves; in the content's own
    // space each move would alter the next reading.
    return glm::vec2(Viewport().InverseTransformPoint(glm::vec3(world, 0.0f)));
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Sent on pointer down, so a press alone halts a glide, even if no drag follows.
    StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!IsActiveAndEnabled()) return;
    SyncFromContent();
    dragStartPointer_ = PointerInViewport(event);
    dragStartScrolled_ = {ScrolledOf(0), ScrolledOf(1)};
    // Start from where an unstretched drag would be, so grabbing a stretched list does not jump.
    for (int axis = 0; axis < 2; ++axis) axes_[axis].BeginDrag();
    dragging_ = true;
    onBeginDrag.Dispatch();
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging_) return;
    SyncFromContent();
    glm::vec2 moved = PointerInViewport(event) - dragStartPointer_;
    // A zero step would make Drag skip its velocity update, and a tiny one would inflate the
    // measured speed.
    float step = std::max(UnscaledStep(), 1.0f / 240.0f);
    // Measured from the start of the drag, not from the last shown position, so rubber-banding is
    // not applied again to its own result on each event. An axis that is off keeps its synced
    // place.
    if (horizontal_) axes_[0].Drag(dragStartScrolled_.x - moved.x, step, settings_);
    if (vertical_) axes_[1].Drag(dragStartScrolled_.y + moved.y, step, settings_);
    PlaceContent();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    // The axes keep their velocity, which LateUpdate turns into the glide. Both flags are cleared
    // before the dispatch, so a listener can set a new velocity or position for snapping.
    for (ScrollAxis& axis : axes_) axis.EndDrag();
    onEndDrag.Dispatch();
}

void ScrollRect::OnScroll(PointerEventData& event) {
    if (!IsActiveAndEnabled()) return;
    SyncFromContent();
    glm::vec2 delta = event.scrollDelta;
    // A wheel on a list that scrolls one way moves that way.
    if (vertical_ && !horizontal_ && delta.y == 0.0f) delta.y = delta.x;
    if (horizontal_ && !vertical_ && delta.x == 0.0f) delta.x = delta.y;
    ScrollSettings noStretch = settings_;
    if (noStretch.movement == ScrollMovement::Elastic) noStretch.movement = ScrollMovement::Clamped;
    if (horizontal_) {
        // Clamped in every movement mode, so the wheel never stretches the content.
        axes_[0].SetPosition(std::clamp(axes_[0].Position() + delta.x * scrollSensitivity_, 0.0f, axes_[0].Range()));
        axes_[0].Stop();
    }
    if (vertical_) {
        // The wheel rolled forward (positive) moves towards the top of the list.
        axes_[1].SetPosition(std::clamp(axes_[1].Position() - delta.y * scrollSensitivity_, 0.0f, axes_[1].Range()));
        axes_[1].Stop();
    }
    PlaceContent();
}

void ScrollRect::LateUpdate() {
    if (!content_ || dragging_) return;
    SyncFromContent();
    float step = UnscaledStep();
    bool moving = false;
    for (int axis = 0; axis < 2; ++axis) {
        bool enabled = axis == 0 ? horizontal_ : vertical_;
        if (!enabled) {
            // Drops any velocity set on an axis that is off, so it does not glide when turned on
            // later.
            axes_[axis].Stop();
            continue;
        }
        float before = axes_[axis].Position();
        axes_[axis].Step(step, settings_);
        moving = moving || axes_[axis].Position() != before;
    }
    // Content at rest is not written back, so idle frames raise no onValueChanged.
    if (moving) PlaceContent();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    StopMovement();
}

}  // namespace plat
