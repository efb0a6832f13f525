// Rolled faces light up; sword dice become attacks, shield dice become shields.
#pragma once

#include <cstdint>
#include <string>

#include "framework/util/random.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/dice_highlighter.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/health_bar.h"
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

// Lights the rolled faces, then gives every sword die its attack and a critical one its second blade.
class DiceHighlightPhaseExecutor : public PhaseExecutor<IDiceHighlightPhase> {
  public:
    plat::Inject<LevelDiceViews> dice;
    plat::Inject<IDiceHighlighter> diceHighlighter;
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<kestrel::util::IRandomizer> randomizer;

  protected:
    plat::Routine DoStart(plat::Ref<IDiceHighlightPhase> phase) override;

  private:
    CritMode GetCritMode();
};

// Sword dice become attacks: Attacking with one, Critical with more.
class SwordsHighlightPhaseExecutor : public PhaseExecutor<ISwordsHighlightPhase> {
  public:
    plat::Inject<LevelDiceViews> dice;

    bool Intercept() override;

  protected:
    plat::Routine DoStart(plat::Ref<ISwordsHighlightPhase> phase) override;
};

// Shield dice fly their shields to the health bar; the turn's shields are granted when the last one lands.
class ShieldsHighlightPhaseExecutor : public PhaseExecutor<IShieldsHighlightPhase> {
  public:
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<IHealthBar> healthBar;
    plat::Inject<IBattleRules> battleRules;

    bool Intercept() override;

  protected:
    plat::Routine DoStart(plat::Ref<IShieldsHighlightPhase> phase) override;

  private:
    bool granted_ = false;
};

}  // namespace Harrowdel
