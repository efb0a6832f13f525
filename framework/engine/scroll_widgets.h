// Helpers around the scroll view: a view that glides to the nearest marked child after a drag, limits of its
// position, listeners of its drags, a return to the start, and the zeroing of a small residual velocity.
#pragma once

#include <vector>

#include "platform/core/callback.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/scroll_rect.h"

namespace Harrowdel {

// A child the view may come to rest on.
class ScrollRect2SnapTarget : public plat::Component {};

class ScrollRect2;

struct SnapStateEventData;

class ScrollRect2 : public plat::ScrollRect {
  public:
    enum class SnapState { Start = 0, End = 1, Cancel = 2 };
    using SnapStateChangedEvent = plat::Event<const SnapStateEventData&>;

    float snapTime = 0.3f;     // for a target one longest gap away; 0 or less: no snap after a drag
    float maxSnapTime = 0.5f;  // upper bound of a snap
    float targetInViewport = 0.5f;
    float velocitySensitivity = 0.1f;
    plat::Ease snapEase = plat::Ease::OutCubic;
    float easeTreshold = 0.5f;  // snaps at least this long a part of the longest gap ease, shorter ones are linear
    SnapStateChangedEvent onSnapStateChanged;

    // Jumps to the target on this transform at once; a transform that is no target does nothing.
    void SnapTo(plat::Transform& transform);
    void CancelSnapping();
    void UpdateTargets();
    const std::vector<plat::Ref<ScrollRect2SnapTarget>>& Targets() const { return targets_; }
    SnapStateChangedEvent& OnSnapStateChanged() { return onSnapStateChanged; }
    bool AutoUpdateTargets() const { return autoUpdateTargets_; }
    void SetAutoUpdateTargets(bool value) { autoUpdateTargets_ = value; }
    bool Snapping() const { return snapTween_.IsRunning(); }

    void OnBeginDrag(plat::PointerEventData& event) override;
    void OnEndDrag(plat::PointerEventData& event) override;

  protected:
    void OnDisable() override;

  private:
    // The one axis the view scrolls along: 0 x, 1 y; -1 for both or none.
    int Axis() const;
    float TargetPosition(const plat::RectTransform& target);
    void SetAxisPosition(float value);
    void Raise(SnapState state, plat::RectTransform* target, float time);
    void CollectTargets(bool dropDisabled);

    plat::Tween snapTween_;
    std::vector<plat::Ref<ScrollRect2SnapTarget>> targets_;
    bool targetsTaken_ = false;
    float longestDistance_ = 0.0f;
    bool autoUpdateTargets_ = false;
};

struct SnapStateEventData {
    ScrollRect2::SnapState state = ScrollRect2::SnapState::Start;
    plat::Ref<plat::RectTransform> target;
    float time = 0.0f;  // the snap's duration; 0 for an instant snap or a cancel
};

// Keeps the view's normalised position inside a rectangle of limits.
class ScrollRectLimiter : public plat::Component {
  public:
    plat::Ref<plat::ScrollRect> scrollRect;
    float leftLimit = 0.0f;
    float rightLimit = 1.0f;
    float topLimit = 0.0f;     // lower bound of the vertical position
    float bottomLimit = 1.0f;  // upper bound of the vertical position

    void Limit(glm::vec2 position);

  protected:
    void Awake() override;
};

class IScrollRectListener {
  public:
    virtual ~IScrollRectListener() = default;
    virtual plat::Event<>& OnDragStarted() = 0;
    virtual plat::Event<>& OnDragEnded() = 0;
};

class ScrollRectListener : public plat::Component,
                           public IScrollRectListener,
                           public plat::IBeginDragHandler,
                           public plat::IEndDragHandler {
  public:
    plat::Event<>& OnDragStarted() override { return dragStarted_; }
    plat::Event<>& OnDragEnded() override { return dragEnded_; }
    void OnBeginDrag(plat::PointerEventData&) override { dragStarted_.Dispatch(); }
    void OnEndDrag(plat::PointerEventData&) override { dragEnded_.Dispatch(); }

  private:
    plat::Event<> dragStarted_;
    plat::Event<> dragEnded_;
};

// Holds its view at the start for the first frames after it is enabled, or for as long as it is told to.
class ScrollToStart : public plat::Component, public plat::IBeginDragHandler {
  public:
    static constexpr int APPLY_FRAME_COUNT = 5;
    bool automatic = true;

    void StartAutomatic(bool infinite);
    void CancelAutomatic();
    void OnBeginDrag(plat::PointerEventData&) override { framesElapsed_ = APPLY_FRAME_COUNT; }
    int FramesElapsed() const { return framesElapsed_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Apply();
    plat::Ref<plat::ScrollRect> scrollRect_;
    int framesElapsed_ = 0;
    bool infinite_ = false;
};

// Zeroes each part of the view's velocity that is no faster than MIN_VELOCITY.
class SnapScrollVelocity : public plat::Component {
  public:
    static constexpr float MIN_VELOCITY = 2.0f;

  protected:
    void Awake() override;
    void Update() override;

  private:
    plat::Ref<plat::ScrollRect> scrollRect_;
};

}  // namespace Harrowdel
