// The page swiper of the first-time flow: a short horizontal swipe, or on some pages a short tap, over a
// full-screen graphic becomes a page-turn request. It takes part in hit testing only while somebody listens, so that
// it swallows no touches otherwise.
#pragma once

#include <vector>

#include "platform/core/callback.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace Harrowdel {

// -1 is forward (a swipe to the left, or a tap where taps advance), +1 backward (a swipe to the right).
class IMapSwiper {
  public:
    virtual ~IMapSwiper() = default;
    virtual void AddListener(plat::Callback<int> listener) = 0;
    virtual void RemoveListener(const plat::Callback<int>& listener) = 0;
    virtual void RemoveAllListeners() = 0;
    virtual void OnPointerDown(plat::PointerEventData& event) = 0;
    virtual void OnPointerUp(plat::PointerEventData& event) = 0;
};

class MapSwiper : public plat::Component,
                  public IMapSwiper,
                  public plat::IPointerDownHandler,
                  public plat::IPointerUpHandler {
  public:
    static constexpr float MAX_SWIPE_TIME = 0.5f;
    // A share of the screen width.
    static constexpr float MIN_SWIPE_DISTANCE = 0.1f;

    // Every short press counts as a step forward, whatever its travel.
    bool advanceWithClick = false;

    void AddListener(plat::Callback<int> listener) override;
    void RemoveListener(const plat::Callback<int>& listener) override;
    void RemoveAllListeners() override;
    void OnPointerDown(plat::PointerEventData& event) override;
    void OnPointerUp(plat::PointerEventData& event) override;

    bool IsPressing() const { return isPressing_; }
    std::size_t ListenerCount() const { return listeners_.size(); }

  protected:
    void Awake() override;

  private:
    void Raise(int direction);
    void SetHitTested(bool on);
    // The screen width in pixels that a swipe is measured against.
    float ScreenWidth() const;

    plat::Ref<plat::Graphic> graphic_;
    std::vector<plat::Callback<int>> listeners_;
    bool isPressing_ = false;
    float pressStartTime_ = 0.0f;
    glm::vec2 pressPosition_{0.0f};
};

}  // namespace Harrowdel
