// Runs the shared tween engine as a frame step, and cancels every tween before a single scene load.
#pragma once

#include "platform/scene/engine.h"
#include "platform/tween/tween_engine.h"

namespace plat {

// The tween engine of the run; the tween kinds and the game's adapter use it.
TweenEngine& Tweens();

class TweenDriver : public Object {
  public:
    // Steps Tweens() in the engine's AfterUpdate phase. The driver lives as long as the engine's frame step.
    static Ref<TweenDriver> Install(Engine& engine);

  private:
    void OnFrame();
    void OnSingleLoad();
    Engine* engine_ = nullptr;
};

}  // namespace plat
