/*
 * Applies layout changes when components wake or are enabled, if the screen or the edition meets
 * their condition. Resizing and scaling work on the object itself or on a wrapper put between it
 * and its children, and remember the adjusted transform so that the next enable reuses it. The
 * static ApplyTo calls do the same work without a condition or that memory, so repeating one with
 * wrapChildren wraps again.
 */
#include "framework/engine/mobile_adjustments.h"

#include <cmath>
#include <limits>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/world/camera.h"

namespace Harrowdel {

namespace {
// Makes the wrapper as the target's child at the index, stretched over it, and moves the children into it.
plat::RectTransform& Wrap(plat::Transform& target, const char* name, const std::vector<plat::Transform*>& children,
                          int index) {
    auto wrapper = plat::GameObject::Create(name, &target.GameObject().OwnerScene(), true);
    auto& rect = dynamic_cast<plat::RectTransform&>(wrapper->Transform());
    rect.SetParent(&target, false);
    // A negative index leaves the wrapper where SetParent put it.
    if (index >= 0) rect.SetSiblingIndex(index);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
    wrapper->SetLayer(target.GameObject().Layer());
    // The wrapper already fills the target here, and the children keep their world placement as
    // they move in. Insets and scale come afterwards, so they act on the children through the
    // wrapper.
    for (plat::Transform* child : children) child->SetParent(&rect, true);
    return rect;
}
}  // namespace

glm::vec2 MobileScreenSize() {
    return glm::vec2(plat::Camera::ScreenPixels());
}

void ActivateForMobile::OnEnable() {
    glm::vec2 screen = MobileScreenSize();
    // Only ever switches off: where the condition holds, the object is left as it is.
    if (!condition.IsFulfilled(screen.x, screen.y)) GameObject().SetActive(false);
}

plat::RectTransform* ResizeForMobile::Adjust(plat::RectTransform& target, plat::RectTransform* tm, bool wrapChildren,
                                             float top, float bottom, float left, float right) {
    if (top == 0.0f && bottom == 0.0f && left == 0.0f && right == 0.0f) return &target;
    plat::RectTransform* rect = tm ? tm : &target;
    if (!tm && wrapChildren) {
        // Gathered first, because moving a child changes the target's own list of children.
        std::vector<plat::Transform*> children;
        for (plat::Transform* child : target.Children())
            if (!child->GameObject().GetComponent<ExcludeFromMobileResizing>()) children.push_back(child);
        rect = &Wrap(target, "ResizingWrapper", children, -1);
    }
    // Offsets count from the anchors, with right and top inward being negative: top 40, bottom 20,
    // left 10, right 30 give a minimum of (10, 20) and a maximum of (-30, -40). They replace the
    // old offsets, so enabling again does not inset twice.
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, -top});
    return rect;
}

plat::RectTransform* ResizeForMobile::ApplyTo(plat::RectTransform& target, bool wrapChildren, float top, float bottom,
                                              float left, float right) {
    return Adjust(target, nullptr, wrapChildren, top, bottom, left, right);
}

void ResizeForMobile::OnEnable() {
    glm::vec2 screen = MobileScreenSize();
    if (!condition.IsFulfilled(screen.x, screen.y)) return;
    auto* own = dynamic_cast<plat::RectTransform*>(&Transform());
    if (!own) return;
    tm_ =
        plat::Ref<plat::RectTransform>(Adjust(*own, tm_ ? tm_.Get() : nullptr, wrapChildren, top, bottom, left, right));
}

plat::Transform* ScaleForMobile::Adjust(plat::Transform& target, plat::Transform* tm, bool wrapChildren, float scale) {
    // A scale of 1, within float rounding, makes no wrapper and leaves the present scale alone.
    if (std::abs(scale - 1.0f) <= std::numeric_limits<float>::epsilon() * 8.0f) return &target;
    plat::Transform* scaled = tm ? tm : &target;
    if (!tm && wrapChildren && !target.Children().empty()) {
        std::vector<plat::Transform*> children;
        int index = -1;
        for (plat::Transform* child : target.Children()) {
            if (child->GameObject().GetComponent<ExcludeFromMobileScaling>()) continue;
            // The wrapper takes the place of the first child it holds. For X, A, Y, B with X and Y
            // excluded the index is 1, and the result is X, wrapper with A and B, Y.
            if (index < 0 || child->SiblingIndex() < index) index = child->SiblingIndex();
            children.push_back(child);
        }
        scaled = &Wrap(target, "ScalingWrapper", children, index);
    }
    // ApplyTo passes its scale in unchecked, so zero and negative values are raised to 0.1 here.
    float value = scale > 0.1f ? scale : 0.1f;
    // Set, not multiplied: a second enable at 0.85 stays at 0.85.
    scaled->SetLocalScale({value, value, value});
    return scaled;
}

plat::Transform* ScaleForMobile::ApplyTo(plat::Transform& target, bool wrapChildren, float scale) {
    return Adjust(target, nullptr, wrapChildren, scale);
}

void ScaleForMobile::OnEnable() {
    glm::vec2 screen = MobileScreenSize();
    if (!condition.IsFulfilled(screen.x, screen.y)) return;
    tm_ = plat::Ref<plat::Transform>(Adjust(Transform(), tm_ ? tm_.Get() : nullptr, wrapChildren, scale.Value()));
}

void ActivateForRegionOrPlatform::Awake() {
    // On other editions both lists keep the state they had.
    if (!target.MatchesCurrent()) return;
    for (auto& object : toActivate)
        if (object) object->SetActive(true);
    // Runs second, so an object in both lists ends up off.
    for (auto& object : toDeactivate)
        if (object) object->SetActive(false);
}

PLAT_RECORD(ScaleForMobile::Scale, overwrite, scale);
PLAT_REGISTER(ActivateForMobile, plat::Component, condition);
PLAT_REGISTER(ExcludeFromMobileResizing, plat::Component);
PLAT_REGISTER(ExcludeFromMobileScaling, plat::Component);
PLAT_REGISTER(ResizeForMobile, plat::Component, condition, wrapChildren, top, bottom, left, right);
PLAT_REGISTER(ScaleForMobile, plat::Component, condition, wrapChildren, scale);
PLAT_REGISTER(ActivateForRegionOrPlatform, plat::Component, target, toActivate, toDeactivate);

}  // namespace Harrowdel
