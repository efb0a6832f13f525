// Long presses and pointer hover on a UI element.
#pragma once

#include <utility>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/engine_services.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"
#include "platform/ui/pointer_events.h"

namespace Harrowdel {

using OnToggle = plat::Callback<>;
using OnHover = plat::Callback<bool>;

class UIToggler : public kestrel::engine::EngineComponent,
                  public plat::IPointerDownHandler,
                  public plat::IPointerUpHandler,
                  public plat::IPointerEnterHandler,
                  public plat::IPointerExitHandler,
                  public plat::IPointerClickHandler {
  public:
    // The global switch for long presses; nothing turns it off in this edition.
    static bool CheatsOn;

    // Set on the component in scene data: pointer events go on to the nearest ancestor that handles them.
    bool passThrough = false;
    plat::InjectOptional<kestrel::engine::ITime> Time;

    // Registers a long-press listener with its hold time; the same listener again replaces its threshold.
    template <class O, class M>
    void AddLongPressListener(O* owner, M&& method, float threshold) {
        AddToggle(OnToggle(owner, std::forward<M>(method)), threshold);
    }
    // Makes the one hover listener, replacing an earlier one.
    template <class O, class M>
    void AddHoverListener(O* owner, M&& method) {
        hover_ = OnHover(owner, std::forward<M>(method));
    }
    bool AlwaysOn() const { return alwaysOn_; }
    void SetAlwaysOn(bool on) { alwaysOn_ = on; }
    bool Down() const { return down_; }

    void OnPointerDown(plat::PointerEventData& event) override;
    void OnPointerUp(plat::PointerEventData& event) override;
    void OnPointerEnter(plat::PointerEventData& event) override;
    void OnPointerExit(plat::PointerEventData& event) override;
    void OnPointerClick(plat::PointerEventData& event) override;

    bool RequiresContext() const override { return false; }

  protected:
    void Update() override;

  private:
    void AddToggle(OnToggle toggle, float threshold);
    void Release();
    float UnscaledDeltaTime() const;
    template <class H>
    void PassOn(plat::PointerEventData& event, void (H::*handler)(plat::PointerEventData&));

    bool down_ = false;
    float time_ = 0.0f;
    OnHover hover_;
    std::vector<std::pair<OnToggle, float>> toggles_;
    std::vector<plat::CallbackKey> toggled_;
    bool alwaysOn_ = false;
};

}  // namespace Harrowdel
