// Components that adapt designer layouts to tall phone screens and to the edition: keep an object only on such
// screens, inset a rect, scale an object down, or switch objects by edition.
#pragma once

#include <vector>

#include "framework/engine/platform_region.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel {

// The screen in pixels that the conditions measure.
glm::vec2 MobileScreenSize();

class ActivateForMobile : public plat::Component {
  public:
    MobileAdjustmentCondition condition;

  protected:
    void OnEnable() override;
};

// Children that a resizing wrapper leaves in place.
class ExcludeFromMobileResizing : public plat::Component {};
// Children that a scaling wrapper leaves in place.
class ExcludeFromMobileScaling : public plat::Component {};

class ResizeForMobile : public plat::Component {
  public:
    MobileAdjustmentCondition condition;
    bool wrapChildren = false;
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;

    // Insets the rect, or a wrapper of its children made for it; a resize without insets changes nothing.
    static plat::RectTransform* ApplyTo(plat::RectTransform& target, bool wrapChildren, float top = 0.0f,
                                        float bottom = 0.0f, float left = 0.0f, float right = 0.0f);
    plat::RectTransform* Adjusted() const { return tm_ ? tm_.Get() : nullptr; }

  protected:
    void OnEnable() override;

  private:
    static plat::RectTransform* Adjust(plat::RectTransform& target, plat::RectTransform* tm, bool wrapChildren,
                                       float top, float bottom, float left, float right);
    plat::Ref<plat::RectTransform> tm_;
};

class ScaleForMobile : public plat::Component {
  public:
    struct Scale {
        static constexpr float DEFAULT = 0.85f;
        bool overwrite = false;
        float scale = 1.0f;
        float Value() const { return overwrite ? (scale > 0.1f ? scale : 0.1f) : DEFAULT; }
    };

    MobileAdjustmentCondition condition;
    bool wrapChildren = false;
    Scale scale;

    static plat::Transform* ApplyTo(plat::Transform& target, bool wrapChildren, float scale = Scale::DEFAULT);
    plat::Transform* Adjusted() const { return tm_ ? tm_.Get() : nullptr; }

  protected:
    void OnEnable() override;

  private:
    static plat::Transform* Adjust(plat::Transform& target, plat::Transform* tm, bool wrapChildren, float scale);
    plat::Ref<plat::Transform> tm_;
};

// Switches objects on and off when the running edition is in the target set.
class ActivateForRegionOrPlatform : public plat::Component {
  public:
    PlatformRegionVar target;
    std::vector<plat::Ref<plat::GameObject>> toActivate;
    std::vector<plat::Ref<plat::GameObject>> toDeactivate;

  protected:
    void Awake() override;
};

}  // namespace Harrowdel
