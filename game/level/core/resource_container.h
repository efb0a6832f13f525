// The HUD resource panel as the level and the reward flows see it: gold and diamond counters and the experience bar.
// Services below the level (the player modifications) reach the same interfaces, so they are declared with the
// player's records; the level adds what only its own code needs.
#pragma once

#include "game/data/level_values.h"
#include "game/player/sync/resource_container.h"

namespace Harrowdel {

// XP that the experience bar still holds back from display while a reward flies in.
class XpModifier : public plat::Object {
  public:
    explicit XpModifier(int amount) : amount_(amount) {}
    int Amount() const { return amount_; }
    void SetAmount(int amount) { amount_ = amount; }

  private:
    int amount_ = 0;
};

}  // namespace Harrowdel
