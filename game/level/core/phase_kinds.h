// The interfaces of the kinds of turn phase, one per kind, so that every area can recognise a phase and read its
// tuning without knowing the data classes behind them.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/range.h"
#include "framework/engine/sound_clip.h"
#include "game/data/board_records.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"

namespace Harrowdel {

class IEffect;
class ISoundEffect;
class ITargetingEffect;

// A sound of the content, named by its asset path; may be empty.
using SoundClipPtr = std::shared_ptr<kestrel::audio::SoundClip>;

class IStartPhase : public virtual IPhase {};
class IFirstTurnPhase : public virtual IPhase {};

class IReadyDicePhase : public virtual IPhase {
  public:
    // Each die becomes ready after a delay drawn from this range, in seconds.
    virtual const kestrel::util::Range& ReadyDelay() const = 0;
};

class IRollPhase : public virtual IPhase {};
class IHealthPhase : public virtual IPhase {};
class ISkillActivationPhase : public virtual IPhase {};
class ITitanPhase : public virtual IPhase {};

class IAttackPhase : public virtual IPhase {
  public:
    virtual float AttackDelay() const = 0;
    virtual float CriticalAttackDelay() const = 0;
    virtual bool EndOnKill() const = 0;
    virtual plat::Ref<IEffect> GetEffect(bool critical) const = 0;
    virtual float SpeedUp() const = 0;
    virtual float TitanOffset() const = 0;
};

// One combo table: the strength of four, five and six dice of a kind (for a heal, the fraction of full health).
struct ComboMod {
    float four = 0.0f;
    float five = 0.0f;
    float six = 0.0f;

    float Four() const { return four; }
    float Five() const { return five; }
    float Six() const { return six; }
};

class IComboPhase : public virtual IPhase {
  public:
    virtual const AnimatedTextTemplate& Text() const = 0;
    // The table of a face type, or null for a type that has none.
    virtual const ComboMod* ModOfType(FaceType type) const = 0;
    virtual const ComboMod& Attacks() const = 0;
    virtual const ComboMod& Sword() const = 0;
    virtual const ComboMod& Shield() const = 0;
    virtual const ComboMod& Star() const = 0;
    virtual const ComboMod& Spiral() const = 0;
    virtual const ComboMod& Lightning() const = 0;
    virtual bool SwordComboAttacks() const = 0;
    // The sound of a combo of the given size; may be empty.
    virtual SoundClipPtr GetSound(int comboSize) const = 0;
    virtual float ReHighlightDelay() const = 0;
    virtual float ReHighlightEndDelay() const = 0;
};

class IDefendPhase : public virtual IPhase {
  public:
    virtual float MonsterAttackDelay() const = 0;
};

class IDiceHighlightPhase : public virtual IPhase {
  public:
    virtual float HighlightDelay() const = 0;
    virtual float DoubleSwordHighlightDelay() const = 0;
    virtual const std::string& DoubleSwordIcon() const = 0;
    virtual plat::Ref<IEffect> DoubleSwordFaceEffect() const = 0;
    virtual plat::Ref<IEffect> DoubleSwordDiceEffect() const = 0;
    virtual float CriticalHitPhaseDelay() const = 0;
    virtual SoundClipPtr HighlightSound() const = 0;
};

class ISwordsHighlightPhase : public virtual IPhase {};

class IShieldsHighlightPhase : public virtual IPhase {
  public:
    virtual float ShieldDelay() const = 0;
    virtual float HighlightDuration() const = 0;
    virtual plat::Ref<IEffect> ShieldEffect() const = 0;
    virtual plat::Ref<IEffect> HighlightSound() const = 0;
};

class ISwordsDeactivationPhase : public virtual IPhase {
  public:
    virtual float DeactivationDelay() const = 0;
};

class IShieldsDeactivationPhase : public virtual IPhase {
  public:
    virtual float DeactivationDelay() const = 0;
};

class ILocksPhase : public virtual IPhase {
  public:
    virtual std::int32_t LocksToGive() const = 0;
    virtual std::int32_t ChargeToGive() const = 0;
};

class ICascadePhase : public virtual IPhase {
  public:
    virtual plat::Ref<IEffect> NormalEffect() const = 0;
    virtual plat::Ref<IEffect> TitanEffect() const = 0;
};

class ICollectPhase : public virtual IPhase {
  public:
    virtual float CollectDelay() const = 0;
};

class IMonsterSkillChargingPhase : public virtual IPhase {
  public:
    virtual plat::Ref<IEffect> CountDownEffect() const = 0;
};

class IRecipePhase : public virtual IPhase {
  public:
    virtual float UnmatchDelay() const = 0;
    virtual float FullRecipeDelay() const = 0;
    virtual plat::Ref<IEffect> RecipeFullEffect() const = 0;
    virtual plat::Ref<IEffect> RecipePhaseSound() const = 0;
    virtual plat::Ref<IEffect> RecipePhaseMatchSound() const = 0;
    virtual float RecipeExecutionDelay() const = 0;
    virtual float NotMatchedDimDelay() const = 0;
};

class IRecipeRefreshPhase : public virtual IPhase {};

class IMonsterSkillPhase : public virtual IPhase {
  public:
    virtual float SkillDelay() const = 0;
    virtual float ActivationDelay() const = 0;
    virtual std::int32_t ActivateSkillCharge() const = 0;
    virtual plat::Ref<IEffect> ActivateIndicatorEffect() const = 0;
};

class ITutorialPhase : public virtual IPhase {};

class IWinPhase : public virtual IPhase {
  public:
    virtual float VictoryDelay() const = 0;
};

class ILosePhase : public virtual IPhase {
  public:
    virtual float DefeatDelay() const = 0;
};

}  // namespace Harrowdel
