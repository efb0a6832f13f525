// Rolled faces light up; sword dice become attacks, shield dice become shields.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class DiceHighlightPhase : public Phase, public virtual IDiceHighlightPhase {
  public:
    float highlightDelay = 0.0f;
    float criticalHitPhaseDelay = 0.0f;
    float doubleSwordHighlightDelay = 0.0f;
    std::string doubleSwordIcon;
    EffectHandle doubleSwordFaceEffect;
    EffectHandle doubleSwordDiceEffect;
    SoundClipPtr highlightSound;

    float HighlightDelay() const override { return highlightDelay; }
    float DoubleSwordHighlightDelay() const override { return doubleSwordHighlightDelay; }
    const std::string& DoubleSwordIcon() const override { return doubleSwordIcon; }
    plat::Ref<IEffect> DoubleSwordFaceEffect() const override { return RefOf(doubleSwordFaceEffect); }
    plat::Ref<IEffect> DoubleSwordDiceEffect() const override { return RefOf(doubleSwordDiceEffect); }
    float CriticalHitPhaseDelay() const override { return criticalHitPhaseDelay; }
    SoundClipPtr HighlightSound() const override { return highlightSound; }
};

class SwordsHighlightPhase : public Phase, public virtual ISwordsHighlightPhase {
  public:
};

class ShieldsHighlightPhase : public Phase, public virtual IShieldsHighlightPhase {
  public:
    EffectHandle shieldEffect;
    float shieldDelay = 0.0f;
    float highlightDuration = 0.0f;
    EffectHandle highlightSound;

    float ShieldDelay() const override { return shieldDelay; }
    float HighlightDuration() const override { return highlightDuration; }
    plat::Ref<IEffect> ShieldEffect() const override { return RefOf(shieldEffect); }
    plat::Ref<IEffect> HighlightSound() const override { return RefOf(highlightSound); }
};

}  // namespace Harrowdel
