#include "framework/util/original_transform.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"

namespace kestrel::util {

PLAT_REGISTER(OriginalTransform, plat::Component);

OriginalTransform::OriginalTransform() {
    SetUpdates(false);
}

void OriginalTransform::SetOriginals(const void* owner) {
    if (owners_.empty()) {
        plat::Transform& t = Transform();
        localPosition = t.LocalPosition();
        position = t.Position();
        localScale = t.LocalScale();
        worldScale = t.LossyScale();
        localEulerAngles = t.LocalEulerAngles();
        rotationIsLocal = true;
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&t)) anchoredPosition = rect->AnchoredPosition();
    }
    if (owner && std::find(owners_.begin(), owners_.end(), owner) == owners_.end()) owners_.push_back(owner);
}

void OriginalTransform::Revert(const void* owner) {
    if (owners_.size() == 1 && owners_.front() == owner) {
        plat::Transform& t = Transform();
        t.SetLocalPosition(localPosition);
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&t)) rect->SetAnchoredPosition(anchoredPosition);
        t.SetLocalEulerAngles(localEulerAngles);
        t.SetLocalScale(localScale);
    }
    owners_.erase(std::remove(owners_.begin(), owners_.end(), owner), owners_.end());
}

}  // namespace kestrel::util
