// The component that drives a scene's timers with the frame's scaled and unscaled times.
#pragma once

#include "framework/core/timer.h"
#include "platform/scene/component.h"

namespace kestrel::timer {

class TimerService : public plat::Component, public ITimerService {
  public:
    void Add(plat::Ref<Timer> timer, TimerUpdateMode mode) override { runner_.Add(std::move(timer), mode); }
    void Stop(const plat::Ref<Timer>& timer) override { runner_.Stop(timer); }
    void StopAll() { runner_.Clear(); }
    const ITimerRunner& Runner() const { return runner_; }

  protected:
    void Update() override;

  private:
    TimerRunner runner_;
};

}  // namespace kestrel::timer
