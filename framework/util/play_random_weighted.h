// Weighted picks drawn from the level's play, for choices that are part of a game (what a titan spawns).
#pragma once

#include "framework/util/random.h"
#include "platform/core/object.h"

namespace kestrel::util {

class PlayRandomWeighted : public plat::Object, public IRandomWeighted {
  public:
    float Draw(float total) override { return PlayRandom().Range(0.0f, total); }
};

}  // namespace kestrel::util
