// Once a level has been ended, by a win or a loss, it stays ended until the next level start: the end phases stop
// intercepting and the switcher parks after one more sub-phase pass, so the result is recorded once.
#pragma once

#include "game/level/core/level_signals.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class LevelEndLatch : public plat::Object {
  public:
    plat::Inject<LevelStartSignal> levelStartSignal;

    void PostConstruct() { levelStartSignal->AddListener(this, &LevelEndLatch::Reset); }

    bool Ended() const { return ended_; }
    void Set() { ended_ = true; }
    void Reset() { ended_ = false; }

  private:
    bool ended_ = false;
};

}  // namespace Harrowdel
