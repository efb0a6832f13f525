#include "framework/util/original_transform.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/transform.h"

namespace kestrel::effects {

PLAT_REGISTER(OriginalTransform, plat::Component);

void OriginalTransform::SetOriginals(bool local, const void* transformer) {
    local_ = local;
    if (transformers_.empty()) Record();
    if (transformer) transformers_.push_back(transformer);
}

void OriginalTransform::Record() {
    const plat::Transform& transform = plat::Component::Transform();
    transforms_.localPosition = transform.LocalPosition();
    transforms_.position = transform.Position();
    transforms_.localScale = transform.LocalScale();
    transforms_.lossyScale = transform.LossyScale();
    transforms_.rotation = local_ ? transform.LocalEulerAngles() : transform.EulerAngles();
    if (auto* rect = dynamic_cast<const plat::RectTransform*>(&transform))
        transforms_.anchoredPosition = rect->AnchoredPosition();
}

bool OriginalTransform::CanRevert(const void* transformer) const {
    return transformers_.size() == 1 && transformers_.front() == transformer;
}

void OriginalTransform::RevertLocation(const void* transformer) {
    if (CanRevert(transformer)) RevertLocation();
}
void OriginalTransform::RevertRotation(const void* transformer) {
    if (CanRevert(transformer)) RevertRotation();
}
void OriginalTransform::RevertScale(const void* transformer) {
    if (CanRevert(transformer)) RevertScale();
}

void OriginalTransform::RevertLocation() {
    plat::Transform& transform = plat::Component::Transform();
    if (local_) {
        transform.SetLocalPosition(transforms_.localPosition);
    } else {
        transform.SetPosition(transforms_.position);
    }
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform))
        rect->SetAnchoredPosition(transforms_.anchoredPosition);
}

void OriginalTransform::RevertRotation() {
    plat::Transform& transform = plat::Component::Transform();
    if (local_) {
        transform.SetLocalEulerAngles(transforms_.rotation);
    } else {
        transform.SetEulerAngles(transforms_.rotation);
    }
}

void OriginalTransform::RevertScale() {
    plat::Component::Transform().SetLocalScale(transforms_.localScale);
}

void OriginalTransform::ForceRevert() {
    RevertLocation();
    RevertRotation();
    RevertScale();
}

void OriginalTransform::Revert(const void* transformer) {
    if (CanRevert(transformer)) ForceRevert();
    auto found = std::find(transformers_.begin(), transformers_.end(), transformer);
    if (found != transformers_.end()) transformers_.erase(found);
}

void OriginalTransform::Reset() {
    transformers_.clear();
    local_ = true;
    Record();
}

void OriginalTransform::Reset(plat::GameObject& gameObject) {
    for (auto& each : gameObject.GetComponentsInChildren<OriginalTransform>(false)) each->Reset();
}

}  // namespace kestrel::effects
