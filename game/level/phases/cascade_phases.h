// The grid advances by cascades, and items that reach the front row are collected.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class CascadePhase : public Phase, public virtual ICascadePhase {
  public:
    EffectHandle normalEffect;
    EffectHandle titanEffect;

    plat::Ref<IEffect> NormalEffect() const override { return RefOf(normalEffect); }
    plat::Ref<IEffect> TitanEffect() const override { return RefOf(titanEffect); }
};

class CollectPhase : public Phase, public virtual ICollectPhase {
  public:
    float collectDelay = 0.0f;

    float CollectDelay() const override { return collectDelay; }
};

}  // namespace Harrowdel
