// A scroll view: content moved inside a masked viewport by dragging, flinging and the mouse wheel.
//
// The normalised position runs 0..1 along each axis (x from the left, y from the bottom, as in a list whose top
// is 1) and goes outside that while the content is pulled past an end. It moves on unscaled time, so lists scroll
// while the game is paused.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/callback.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/scroll_physics.h"

namespace plat {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    using Requires = plat::Requires<RectTransform>;

    RectTransform* Content() const { return content_ ? content_.Get() : nullptr; }
    void SetContent(RectTransform* content) { content_ = Ref<RectTransform>(content); }
    // The visible area; the scroll view's own rectangle when unset.
    RectTransform& Viewport() const;
    // The viewport as set; null means the scroll view's own rectangle.
    RectTransform* ViewportRect() const { return viewport_ ? viewport_.Get() : nullptr; }
    void SetViewport(RectTransform* viewport) { viewport_ = Ref<RectTransform>(viewport); }

    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    void SetVertical(bool on) { vertical_ = on; }
    void SetAxes(bool horizontal, bool vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    ScrollSettings& Settings() { return settings_; }
    const ScrollSettings& Settings() const { return settings_; }
    // Movement, elasticity, inertia and deceleration, as content sets them.
    const ScrollSettings& Movement() const { return settings_; }
    void SetMovement(const ScrollSettings& settings) { settings_ = settings; }
    // Canvas units a wheel step moves.
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float sensitivity) { scrollSensitivity_ = sensitivity; }

    // Canvas units a second, in the normalised directions (x right, y up the list).
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    void StopMovement();
    bool Dragging() const { return dragging_; }

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(glm::vec2 position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    // Raised with the normalised position whenever the content moved.
    Event<glm::vec2> onValueChanged;
    // Snapping hooks: the end of a drag, after the scroll view's own handling.
    Event<> onBeginDrag;
    Event<> onEndDrag;

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

    // Reads the content's place and the viewport's size into the axes.
    void SyncFromContent();

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    // Distance scrolled along an axis, from the content's place: 0 at the start (left, top).
    float ScrolledOf(int axis) const;
    void PlaceContent();
    glm::vec2 PointerInViewport(const PointerEventData& event) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    ScrollSettings settings_;
    float scrollSensitivity_ = 60.0f;
    ScrollAxis axes_[2];
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 dragStartScrolled_{0.0f};
    bool dragging_ = false;
    glm::vec2 lastNormalized_{-1e9f};
};

}  // namespace plat
