// A banner of image parts that unroll by filling: the first part rolls, then the later ones together, each pushing
// the part below it down by the height it newly shows.
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "platform/core/promise.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/ease.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

class IBannerPart {
  public:
    virtual ~IBannerPart() = default;
    virtual glm::vec2 AnchoredPosition() = 0;
    virtual glm::vec2 Size() = 0;
    virtual float Duration() const = 0;
    virtual plat::Ref<plat::Promise<>> Roll() = 0;
};

class BannerPart : public kestrel::engine::EngineComponent, public IBannerPart {
  public:
    plat::Ref<plat::Image> image;     // a filled image: this part
    plat::Ref<plat::Image> next;      // the part below, or empty
    plat::Ref<plat::Image> previous;  // the part above, or empty
    plat::Ease easing = plat::Ease::Linear;
    float duration = 0.3f;

    glm::vec2 AnchoredPosition() override { return Rect().AnchoredPosition(); }
    glm::vec2 Size() override { return Rect().Size(); }
    float Duration() const override { return duration; }
    plat::Ref<plat::Promise<>> Roll() override;
    bool RequiresContext() const override { return false; }

  private:
    plat::RectTransform& Rect();
    plat::Ref<plat::RectTransform> cachedRectTransform_;
};

class IRollingBanner {
  public:
    virtual ~IRollingBanner() = default;
    virtual std::vector<plat::Ref<IBannerPart>> Parts() = 0;
    // Resolves when the first part has rolled; the later parts start rolling together at that moment.
    virtual plat::Ref<plat::Promise<>> Roll() = 0;
    // The same, reporting the durations of all parts added together.
    virtual plat::Ref<plat::Promise<>> Roll(float& duration) = 0;
    virtual void RollUp() = 0;
    virtual bool Rolled() const = 0;
};

class RollingBanner : public kestrel::engine::EngineComponent, public IRollingBanner {
  public:
    std::vector<plat::Ref<BannerPart>> bannerParts;  // in rolling order

    std::vector<plat::Ref<IBannerPart>> Parts() override;
    plat::Ref<plat::Promise<>> Roll() override;
    plat::Ref<plat::Promise<>> Roll(float& duration) override;
    void RollUp() override;
    bool Rolled() const override { return rolled_; }
    bool RequiresContext() const override { return false; }

  protected:
    void Awake() override;

  private:
    bool rolled_ = false;
};

}  // namespace Harrowdel
