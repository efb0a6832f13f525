/*
 * Extends scroll views with snapping, limits, a hold at the start and a velocity cut-off. When a
 * drag ends, ScrollRect2 gathers its snap targets, picks the one nearest to where the movement is
 * heading and tweens the normalised position to it, raising Start and later End. A new drag or a
 * disable cancels a running tween and raises Cancel. The other widgets are separate components
 * that adjust a plain scroll view: the limiter reacts to its value changes, while the other two
 * work once a frame.
 */
#include "framework/engine/scroll_widgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/util/pools.h"
#include "framework/util/ui_util.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/tween/ease_codec.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

namespace {
plat::RectTransform& RectOf(const plat::Component& component) {
    return dynamic_cast<plat::RectTransform&>(component.GameObject().Transform());
}
// Leaves out z, so depth does not influence which target is nearest. Squares are enough for
// comparing; the root is taken later, for the ratio alone.
float SquaredDistance(glm::vec3 a, glm::vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
}  // namespace

int ScrollRect2::Axis() const {
    if (Horizontal() == Vertical()) return -1;
    return Horizontal() ? 0 : 1;
}

// The target's pivot, clamped to its rectangle, decides which point of it is lined up with the
// viewport. Callers must have ruled out an Axis() of -1, since it is used as an index here.
float ScrollRect2::TargetPosition(const plat::RectTransform& target) {
    int axis = Axis();
    float anchor = std::clamp(target.Pivot()[axis], 0.0f, 1.0f);
    return axis == 0 ? kestrel::util::UIUtil::GetHorizontalScrollPosition(*this, target, targetInViewport, anchor)
                     : kestrel::util::UIUtil::GetVerticalScrollPosition(*this, target, targetInViewport, anchor);
}

void ScrollRect2::SetAxisPosition(float value) {
    if (Axis() == 0)
        SetHorizontalNormalizedPosition(value);
    else
        SetVerticalNormalizedPosition(value);
}

void ScrollRect2::Raise(SnapState state, plat::RectTransform* target, float time) {
    onSnapStateChanged.Dispatch(SnapStateEventData{state, target, time});
}

// Rebuilds the list from scratch and resets the longest gap. The list is taken from the pool on
// the first call and reused until OnDisable drops it.
void ScrollRect2::CollectTargets(bool dropDisabled) {
    if (!targetsTaken_) {
        targets_ = kestrel::util::ListPool<plat::Ref<ScrollRect2SnapTarget>>::Get(16);
        targetsTaken_ = true;
    }
    longestDistance_ = 0.0f;
    targets_.clear();
    // Hierarchy order, the view's own object first, inactive objects left out.
    if (auto own = GameObject().GetComponent<ScrollRect2SnapTarget>()) targets_.push_back(own);
    // The view's own target was added above; the comparison keeps it from entering the list twice.
    for (auto& target : GameObject().GetComponentsInChildren<ScrollRect2SnapTarget>(false))
        if (&target->GameObject() != &GameObject()) targets_.push_back(target);
    // Runs from the back so that an erase does not shift entries still to be checked.
    if (dropDisabled)
        for (std::size_t i = targets_.size(); i-- > 0;)
            if (!targets_[i]->Enabled()) targets_.erase(targets_.begin() + std::ptrdiff_t(i));
}

void ScrollRect2::UpdateTargets() {
    CollectTargets(true);
}

// Disabled targets are dropped by UpdateTargets and so do not match. The jump raises a lone End
// with time 0 and no Start before it.
void ScrollRect2::SnapTo(plat::Transform& transform) {
    if (Axis() < 0) return;
    UpdateTargets();
    for (auto& target : targets_) {
        if (&target->GameObject().Transform() != &transform) continue;
        plat::RectTransform& rect = RectOf(*target);
        float position = TargetPosition(rect);
        StopMovement();
        SetAxisPosition(position);
        Raise(SnapState::End, &rect, 0.0f);
        return;
    }
}

// Returns early without a running snap, so Cancel is raised just for a snap that was cut short.
void ScrollRect2::CancelSnapping() {
    if (!snapTween_.IsRunning()) return;
    snapTween_.Cancel();
    snapTween_ = {};
    Raise(SnapState::Cancel, nullptr, 0.0f);
}

void ScrollRect2::OnBeginDrag(plat::PointerEventData& event) {
    // Must come first, or the tween would go on writing the position against the drag.
    CancelSnapping();
    plat::ScrollRect::OnBeginDrag(event);
}

void ScrollRect2::OnDisable() {
    plat::ScrollRect::OnDisable();
    // The list is emptied before the cancel, so a listener of Cancel finds Targets() empty here.
    targets_ = {};
    targetsTaken_ = false;
    CancelSnapping();
}

void ScrollRect2::OnEndDrag(plat::PointerEventData& event) {
    plat::ScrollRect::OnEndDrag(event);
    int axis = Axis();
    if (snapTime <= 0.0f || axis < 0) return;

    float current = NormalizedPosition()[axis];
    if (current < 0.0f || current > 1.0f) {
        // Pulled past an end: the view springs back by itself onto the edge target.
        UpdateTargets();
        if (targets_.empty()) return;
        // The ends of the targets sorted by world position, ties in list order: the first lowest, the last highest.
        plat::RectTransform* lowest = nullptr;
        plat::RectTransform* highest = nullptr;
        for (auto& target : targets_) {
            plat::RectTransform* rect = &RectOf(*target);
            if (!lowest || rect->Position()[axis] < lowest->Position()[axis]) lowest = rect;
            if (!highest || rect->Position()[axis] >= highest->Position()[axis]) highest = rect;
        }
        // No tween is started in this case; End is raised at once, with the target at the end that
        // was pulled past.
        Raise(SnapState::End, current > 1.0f ? highest : lowest, 0.0f);
        return;
    }

    UpdateTargets();
    // When no enabled target is left, or autoUpdateTargets_ is set, the list is collected again
    // with disabled targets kept in it.
    if (targets_.empty() || autoUpdateTargets_) CollectTargets(false);
    if (targets_.empty()) return;
    // Gaps are measured between neighbours in list order and kept squared. Targets at 0, 100 and
    // 250 give 10000 and 22500, so the longest gap is 150.
    for (std::size_t i = 1; i < targets_.size(); ++i)
        longestDistance_ = std::max(longestDistance_, SquaredDistance(targets_[i - 1]->Transform().Position(),
                                                                      targets_[i]->Transform().Position()));

    glm::vec3 viewport = Viewport().Position();
    glm::vec2 velocity = Velocity();
    // The content moves with the velocity, so a target about to reach the viewport now lies on the
    // opposite side. At a velocity of 500 and a sensitivity of 0.1 the search is centred 50 units
    // against the movement.
    glm::vec3 ahead = viewport - glm::vec3(velocity, 0.0f) * velocitySensitivity;
    plat::Ref<ScrollRect2SnapTarget> chosen;
    float best = 0.0f;
    for (auto& target : targets_) {
        float distance = SquaredDistance(ahead, target->Transform().Position());
        // The strict comparison keeps the earlier target when two are equally near.
        if (!chosen || distance < best) {
            chosen = target;
            best = distance;
        }
    }
    // The duration is based on the distance from the viewport itself, not from the point looked
    // ahead to.
    float d = SquaredDistance(viewport, chosen->Transform().Position());
    // A single target, or targets all in one place, leave no gap to measure by: the snap takes the longest time,
    // eased when the view stands off the target (an unbounded ratio) and linear when it is on it (no ratio at all).
    float ratio = longestDistance_ > 0.0f ? std::sqrt(d) / std::sqrt(longestDistance_)
                  : d > 0.0f              ? std::numeric_limits<float>::infinity()
                                          : std::numeric_limits<float>::quiet_NaN();
    // With a longest gap of 150, a target 75 away has ratio 0.5 and takes 0.5 * 0.3 = 0.15
    // seconds, just enough to be eased; one 300 away would take 0.6 and is capped at 0.5.
    float duration = longestDistance_ > 0.0f ? std::min(ratio * snapTime, maxSnapTime) : maxSnapTime;

    plat::RectTransform* rect = &RectOf(*chosen);
    float to = TargetPosition(*rect);
    plat::Ref<ScrollRect2> self(this);
    snapTween_ = plat::tween::Value(plat::Tweens(), this, current, to, duration,
                                    [self](float value) { self->SetAxisPosition(value); })
                     .SetEase(ratio >= easeTreshold ? snapEase : plat::Ease::Linear)
                     .SetRealTime()
                     .OnComplete(this, [this, rect, duration] {
                         // Emptied before End is raised, so that Snapping() is already false for
                         // the listeners.
                         snapTween_ = {};
                         Raise(SnapState::End, rect, duration);
                     });
    // Leftover inertia would pull against the tween. It is stopped this late because the velocity
    // was needed above to choose the target. Start follows once snapTween_ is set, so a listener
    // can already cancel the snap.
    StopMovement();
    Raise(SnapState::Start, rect, duration);
}

void ScrollRectLimiter::Awake() {
    // A view assigned beforehand wins; otherwise the one on the same object is used. With neither,
    // Limit is not subscribed.
    if (!scrollRect) scrollRect = GameObject().GetComponent<plat::ScrollRect>();
    if (scrollRect) scrollRect->onValueChanged.AddListener(this, &ScrollRectLimiter::Limit);
}

void ScrollRectLimiter::Limit(glm::vec2 position) {
    // Writes just when a bound is crossed, so a change event caused by the write itself ends the
    // chain, as the clamped position passes. Lower limits must not exceed upper ones, which
    // std::clamp requires.
    if (position.x < leftLimit || position.x > rightLimit || position.y < topLimit || position.y > bottomLimit)
        scrollRect->SetNormalizedPosition(
            {std::clamp(position.x, leftLimit, rightLimit), std::clamp(position.y, topLimit, bottomLimit)});
}

void ScrollToStart::Awake() {
    scrollRect_ = GameObject().GetComponent<plat::ScrollRect>();
}

// An automatic hold applies at once and then in the next five LateUpdate calls; otherwise the
// counter starts at its end and nothing is applied.
void ScrollToStart::OnEnable() {
    if (automatic) {
        Apply();
        framesElapsed_ = 0;
    } else {
        framesElapsed_ = APPLY_FRAME_COUNT;
    }
}

void ScrollToStart::Apply() {
    if (!scrollRect_) return;
    if (scrollRect_->Horizontal()) scrollRect_->SetHorizontalNormalizedPosition(0.0f);
    // Vertical positions count from the bottom, so the start is 1 there but 0 horizontally.
    if (scrollRect_->Vertical()) scrollRect_->SetVerticalNormalizedPosition(1.0f);
    scrollRect_->StopMovement();
}

void ScrollToStart::LateUpdate() {
    // A drag pushes the counter to its end and so stops a counted hold; an infinite one ignores
    // the counter and goes on.
    if (!infinite_ && framesElapsed_ >= APPLY_FRAME_COUNT) return;
    Apply();
    ++framesElapsed_;
}

void ScrollToStart::StartAutomatic(bool infinite) {
    infinite_ = infinite;
    framesElapsed_ = 0;
}

// Both fields have to change: the flag alone would leave the remaining counted frames running, the
// counter alone would be ignored while the flag is set.
void ScrollToStart::CancelAutomatic() {
    infinite_ = false;
    framesElapsed_ = APPLY_FRAME_COUNT;
}

void SnapScrollVelocity::Awake() {
    scrollRect_ = GameObject().GetComponent<plat::ScrollRect>();
}

void SnapScrollVelocity::Update() {
    if (!scrollRect_) return;
    glm::vec2 velocity = scrollRect_->Velocity();
    glm::vec2 snapped = velocity;
    // The axes are judged separately: a velocity of (1.5, 40) becomes (0, 40), and exactly 2 is
    // cut as well.
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(snapped[axis]) <= MIN_VELOCITY) snapped[axis] = 0.0f;
    if (snapped != velocity) scrollRect_->SetVelocity(snapped);
}

PLAT_REGISTER(ScrollRect2SnapTarget, plat::Component);
PLAT_REGISTER(ScrollRect2, plat::ScrollRect, snapTime, maxSnapTime, targetInViewport, velocitySensitivity, snapEase,
              easeTreshold);
PLAT_REGISTER(ScrollRectLimiter, plat::Component, scrollRect, leftLimit, rightLimit, topLimit, bottomLimit);
PLAT_REGISTER(ScrollRectListener, plat::Component);
PLAT_REGISTER(ScrollToStart, plat::Component, automatic);
PLAT_REGISTER(SnapScrollVelocity, plat::Component);

}  // namespace Harrowdel
