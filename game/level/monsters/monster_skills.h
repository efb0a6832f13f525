// The monster skill kinds as designers write them: each asset class adds its own numbers, effects and templates to
// the shared skill record, and the executor bound to its class (monster_skill_executors.h, toad_jump.h) reads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/range.h"
#include "framework/engine/overriding.h"
#include "framework/io/resource_handle.h"
#include "framework/util/random.h"
#include "framework/util/tween_settings.h"
#include "game/data/board_records.h"
#include "game/data/tile_occupant_settings.h"
#include "game/effects/effect_type.h"
#include "game/level/core/dice_curses.h"
#include "game/level/core/monster_status.h"
#include "platform/core/object.h"

namespace Harrowdel {

class IDiceView;

// The damage a skill's description quotes and its executor deals: the level's force times the number, truncated.
int ForcedDamage(float forceMultiplier, int damage);
// Rounds to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(float value);

// Hits the player's health bar at a chosen step of its activate effect.
class ILightningBolt : public virtual IMonsterSkill {
  public:
    virtual int Damage() const = 0;
    virtual EffectLifecycle Invoke() const = 0;
};

class LightningBolt : public MonsterSkill, public virtual ILightningBolt {
  public:
    int Damage() const override { return damage; }
    EffectLifecycle Invoke() const override { return invoke; }
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    using MonsterSkill::GetSkillDescription;

    int damage = 0;
    EffectLifecycle invoke = EffectLifecycle::InvokeTarget;
};

// The bolt, and then a chain of curses over the player's dice. The curse controller reads it as its ICurseDice.
class CurseDice : public LightningBolt, public virtual ICurseDice {
  public:
    int Curses() const override { return curses; }
    float ChainEffectDelay() const override { return chainEffectDelay; }
    plat::Ref<IEffect> ChainEffect() const override;
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    using MonsterSkill::GetSkillDescription;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    int curses = 1;
    float chainEffectDelay = 0.0f;
    EffectHandle chainEffect;
};

// The bolt, and the monster drinks some of the player's life back unless shields take the whole hit.
class IDrainPlayerLife : public virtual ILightningBolt {
  public:
    // Bar steps the monster heals.
    virtual float DrainAmount() const = 0;
};

class DrainPlayerLife : public LightningBolt, public virtual IDrainPlayerLife {
  public:
    float DrainAmount() const override { return drainAmount; }
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    std::optional<std::string> GetSkillDescription(const InfoParameters& parameters, const std::string& key,
                                                   kestrel::ILangBase& lang) override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    float drainAmount = 0.0f;
    // The object put on the monster that pulls the blood in; it carries a ParticleAttractor.
    kestrel::io::PrefabHandle<> healthAttractor;
    // The blood that flows from the health bar to the monster.
    kestrel::io::PrefabHandle<> bloodParticles;
};

// Heals the player by a share of the health bar's maximum.
class IHeal : public virtual IMonsterSkill {
  public:
    virtual float HealAmount() const = 0;
};

class Heal : public MonsterSkill, public virtual IHeal {
  public:
    float HealAmount() const override { return heal; }
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    using MonsterSkill::GetSkillDescription;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    float heal = 0.0f;
    // Particles that carry the heal to the bar; without them it lands at once.
    kestrel::io::PrefabHandle<> healParticles;
};

// A wave from the monster that mends every other monster it reaches: armor where there is armor, else health.
class IHealMonsters : public virtual IMonsterSkill {
  public:
    virtual float HealAmount() const = 0;
    virtual plat::Ref<IEffect> HealEffect() const = 0;
    virtual float HealDelay() const = 0;
    virtual float PulseSpeed() const = 0;
    virtual bool DontAnimate() const = 0;
};

class HealMonsters : public MonsterSkill, public virtual IHealMonsters {
  public:
    float HealAmount() const override { return static_cast<float>(healAmount); }
    plat::Ref<IEffect> HealEffect() const override;
    float HealDelay() const override { return healDelay; }
    float PulseSpeed() const override { return pulseSpeed; }
    bool DontAnimate() const override { return dontAnimate; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    int healAmount = 0;
    float healDelay = 0.0f;
    float pulseSpeed = 1.0f;
    EffectHandle healEffect;
    bool dontAnimate = false;
};

// A totem mends one wounded monster, preferring those below their starting health.
class ITotemHeal : public virtual IMonsterSkill {
  public:
    virtual bool PriorityDamaged() const = 0;
    virtual int HealAmount() const = 0;
    virtual plat::Ref<IEffect> HealOccupantEffect() const = 0;
    virtual plat::Ref<IEffect> HealCancelEffect() const = 0;
};

class TotemHeal : public MonsterSkill, public virtual ITotemHeal {
  public:
    bool PriorityDamaged() const override { return priorityDamaged; }
    int HealAmount() const override { return healAmount; }
    plat::Ref<IEffect> HealOccupantEffect() const override;
    plat::Ref<IEffect> HealCancelEffect() const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    bool priorityDamaged = false;
    int healAmount = 0;
    EffectHandle healOccupantEffect;
    EffectHandle healCancelEffect;
};

// Adds charge to every die whose indicator takes the face.
class ICharge : public virtual IMonsterSkill {
  public:
    virtual FaceType Face() const = 0;
    virtual int Amount() const = 0;
};

class Charge : public MonsterSkill, public virtual ICharge {
  public:
    FaceType Face() const override { return face; }
    int Amount() const override { return amount; }
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    using MonsterSkill::GetSkillDescription;

    FaceType face = FaceType::Star;
    int amount = 0;
};

// Gives the player locks, or takes them with a negative count.
class IGiveLocks : public virtual IMonsterSkill {
  public:
    virtual int Locks() const = 0;
    virtual EffectLifecycle Invoke() const = 0;
    virtual plat::Ref<IEffect> LocksIncreaseEffect(kestrel::io::IResourceManager& resources) = 0;
};

class GiveLocks : public MonsterSkill, public virtual IGiveLocks {
  public:
    int Locks() const override { return locks; }
    EffectLifecycle Invoke() const override { return invoke; }
    plat::Ref<IEffect> LocksIncreaseEffect(kestrel::io::IResourceManager& resources) override;
    std::optional<std::string> GetSkillDescription(const InfoParameters& parameters, const std::string& key,
                                                   kestrel::ILangBase& lang) override;
    using MonsterSkill::GetSkillDescription;

    int locks = 0;
    EffectLifecycle invoke = EffectLifecycle::InvokeTarget;
    EffectHandle locksIncreaseEffect;
};

// Swaps one of the player's dice for a die of another type for the rest of the level.
class IReplaceDice : public virtual IMonsterSkill {
  public:
    // The type of the die that comes in: the template's name.
    virtual std::string ReplaceWith() const = 0;
};

class ReplaceDice : public MonsterSkill, public virtual IReplaceDice {
  public:
    std::string ReplaceWith() const override { return replaceWith.DiceName(); }

    DiceHandle replaceWith;
};

// The occupant blows itself up, hitting the player, and may leave a replacement behind.
class ISelfDestruction : public virtual IMonsterSkill {
  public:
    virtual int Damage() const = 0;
    virtual bool RemoveLoot() const = 0;
    virtual bool MultiplyDamageByArmor() const = 0;
    virtual plat::Ref<IEffect> OverrideDeathEffect() const = 0;
    virtual bool DamageFrameSilently() const = 0;
    virtual bool DestroyFrameSilently() const = 0;
    virtual const std::optional<OccupantReplaceGroup>& ReplaceGroup() const = 0;
};

class SelfDestruction : public MonsterSkill, public virtual ISelfDestruction {
  public:
    int Damage() const override { return damage; }
    bool RemoveLoot() const override { return removeLoot; }
    bool MultiplyDamageByArmor() const override { return multiplyDamageByArmor; }
    plat::Ref<IEffect> OverrideDeathEffect() const override;
    bool DamageFrameSilently() const override { return damageFrameSilently; }
    bool DestroyFrameSilently() const override { return destroyFrameSilently; }
    const std::optional<OccupantReplaceGroup>& ReplaceGroup() const override { return replaceGroup; }
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    std::optional<std::string> GetSkillDescription(const InfoParameters& parameters, const std::string& key,
                                                   kestrel::ILangBase& lang) override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    int damage = 0;
    bool removeLoot = false;
    bool multiplyDamageByArmor = false;
    EffectHandle overrideDeathEffectHandle;
    bool damageFrameSilently = false;
    bool destroyFrameSilently = false;
    std::optional<OccupantReplaceGroup> replaceGroup;
};

// The skill of an occupant that a polymorph made: it turns back into the monster it was made from.
class IHexRevert : public virtual ISelfDestruction {};

class HexRevert : public SelfDestruction, public virtual IHexRevert {
  public:
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    using SelfDestruction::GetSkillDescription;
};

// Several skills fired at once, tied to this skill's own effect.
class IMultiSkill : public virtual IMonsterSkill {
  public:
    virtual int SkillCount() const = 0;
    virtual plat::Ref<IMonsterSkill> GetSkill(int index) const = 0;
};

class MultiSkill : public MonsterSkill, public virtual IMultiSkill {
  public:
    int SkillCount() const override { return static_cast<int>(skills.size()); }
    plat::Ref<IMonsterSkill> GetSkill(int index) const override;
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    std::optional<std::string> GetSkillDescription(const InfoParameters& parameters, const std::string& key,
                                                   kestrel::ILangBase& lang) override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    std::vector<plat::Asset<MonsterSkill>> skills;
};

// Fills an armored monster's shields again once they are gone.
class IRefreshArmor : public virtual IMonsterSkill {};

class RefreshArmor : public MonsterSkill, public virtual IRefreshArmor {};

// Each firing adds armor up to a cap and a lasting attack bonus.
class IRage : public virtual IMonsterSkill {
  public:
    virtual int ArmorAdd() const = 0;
    virtual int ArmorMax() const = 0;
    virtual plat::Ref<IEffect> ArmorEffect() const = 0;
    virtual int AttackAdd() const = 0;
    virtual plat::Ref<IEffect> AttackEffect() const = 0;
    virtual const std::string& NameKey() const = 0;
};

class Rage : public MonsterSkill, public virtual IRage {
  public:
    int ArmorAdd() const override { return armorAdd; }
    int ArmorMax() const override { return armorMax; }
    plat::Ref<IEffect> ArmorEffect() const override;
    int AttackAdd() const override { return attackAdd; }
    plat::Ref<IEffect> AttackEffect() const override;
    const std::string& NameKey() const override { return nameKey; }
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    using MonsterSkill::GetSkillDescription;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    int armorAdd = 0;
    int armorMax = 0;
    EffectHandle armorEffect;
    int attackAdd = 0;
    EffectHandle attackEffect;
    std::string nameKey;
};

// The rage's lasting attack bonus on a monster.
class RageStatus : public plat::Object, public IMonsterStatus {
  public:
    RageStatus(int mod, std::string name) : mod(mod), name_(std::move(name)) {}
    bool IsBuff() const override { return true; }
    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int IndicatorNumber() const override { return 1; }
    int ModifyAttackStrength(int value) const override { return value + mod; }

    int mod = 0;

  private:
    std::string name_;
};

// A spawner backs away by one row and new occupants pop out of the row it left.
class ISpawnMonsters : public virtual IMonsterSkill {
  public:
    virtual TileOccupantSettingsHandle& SpawnHandle() = 0;
    virtual float PlopDelay() const = 0;
};

class SpawnMonsters : public MonsterSkill, public virtual ISpawnMonsters {
  public:
    TileOccupantSettingsHandle& SpawnHandle() override { return spawnHandle; }
    float PlopDelay() const override { return plopDelay; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    TileOccupantSettingsHandle spawnHandle;
    float plopDelay = 0.0f;
};

// Toads on the two front rows leap back over the monsters behind them, which advance.
class IToadJump : public virtual IMonsterSkill {
  public:
    virtual plat::Ref<IEffect> SmallJumpSound() const = 0;
    virtual plat::Ref<IEffect> BigJumpSound() const = 0;
    virtual plat::Ref<IEffect> JumpEffect() const = 0;
    virtual plat::Ref<IEffect> ReadyJumpEffect() const = 0;
    virtual plat::Ref<IEffect> CancelJumpEffect() const = 0;
    virtual const kestrel::util::ITween& JumpTween() const = 0;
    virtual const kestrel::util::ITween& CancelReturnTween() const = 0;
    // Each read draws a new delay in seconds.
    virtual float ReadyDelay() const = 0;
    virtual float JumpDelay() const = 0;
};

class ToadJump : public MonsterSkill, public virtual IToadJump {
  public:
    plat::Ref<IEffect> SmallJumpSound() const override;
    plat::Ref<IEffect> BigJumpSound() const override;
    plat::Ref<IEffect> JumpEffect() const override;
    plat::Ref<IEffect> ReadyJumpEffect() const override;
    plat::Ref<IEffect> CancelJumpEffect() const override;
    const kestrel::util::ITween& JumpTween() const override { return jumpTween; }
    const kestrel::util::ITween& CancelReturnTween() const override { return cancelReturnTween; }
    float ReadyDelay() const override { return readyDelay.RandomValue(kestrel::util::PlayRandom()); }
    float JumpDelay() const override { return jumpDelay.RandomValue(kestrel::util::PlayRandom()); }
    std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    using MonsterSkill::GetSkillDescription;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    EffectHandle smallJumpSound;
    EffectHandle bigJumpSound;
    EffectHandle jumpEffect;
    kestrel::util::Tween jumpTween;
    EffectHandle readyJumpEffect;
    EffectHandle cancelJumpEffect;
    kestrel::util::Tween cancelReturnTween;
    kestrel::util::Range readyDelay;
    kestrel::util::Range jumpDelay;
};

// The guild boss's hit: a share of the player's starting health that grows by a step with every firing in the
// level, and that also raises the titan's attack counter.
class ITitanSkill : public virtual IMonsterSkill {
  public:
    // The current share of the full health, rounded half to even.
    virtual int GetDamage(int fullHealth) const = 0;
    virtual EffectLifecycle Invoke() const = 0;
    virtual int NormalDamageBoost() const = 0;
    // The firings so far in this level, counted from the designer's start.
    virtual int IncreaseIncrement() const = 0;
    virtual void SetIncreaseIncrement(int value) = 0;
    // Back to the designer's start: the count of one level never carries into the next.
    virtual void ResetIncreaseIncrement() = 0;
    virtual std::optional<std::string> GetDescription(const InfoParameters& parameters, const std::string& key,
                                                      kestrel::ILangBase& lang) = 0;
};

class TitanSkill : public MonsterSkill, public virtual ITitanSkill {
  public:
    int GetDamage(int fullHealth) const override;
    EffectLifecycle Invoke() const override { return invoke; }
    int NormalDamageBoost() const override { return normalDamageBoost.GetValue(0); }
    int IncreaseIncrement() const override { return increment_.value_or(increaseIncrement); }
    void SetIncreaseIncrement(int value) override { increment_ = value; }
    void ResetIncreaseIncrement() override { increment_.reset(); }
    std::optional<std::string> GetDescription(const InfoParameters& parameters, const std::string& key,
                                              kestrel::ILangBase& lang) override;
    std::optional<std::string> GetSkillDescription(const InfoParameters& parameters, const std::string& key,
                                                   kestrel::ILangBase& lang) override;
    using MonsterSkill::GetSkillDescription;
    // The share of this firing, in float arithmetic as the damage is.
    float CurrentShare() const;

    float damagePercentage = 0.0f;
    float damageIncrease = 0.0f;
    EffectLifecycle invoke = EffectLifecycle::InvokeTarget;
    kestrel::engine::OverridingInt normalDamageBoost;
    // The designer's starting count of firings.
    int increaseIncrement = 0;

  private:
    std::optional<int> increment_;
};

// Restores some of the titan's destroyed shield areas and closes some of its exposed ones.
class ITitanRecoverShields : public virtual IMonsterSkill {
  public:
    virtual int ExposedShields() const = 0;
    virtual int DestroyedShields() const = 0;
    virtual EffectLifecycle Invoke() const = 0;
};

class TitanRecoverShields : public MonsterSkill, public virtual ITitanRecoverShields {
  public:
    int ExposedShields() const override { return exposedShields; }
    int DestroyedShields() const override { return destroyedShields; }
    EffectLifecycle Invoke() const override { return invoke; }

    int exposedShields = 0;
    int destroyedShields = 0;
    EffectLifecycle invoke = EffectLifecycle::InvokeTarget;
};

// The titan skills whose count of firings has been taken back to its start in this level; one per level scene.
class TitanSkillLevelState : public plat::Object {
  public:
    // Resets the skill's count the first time this level fires it.
    void Enter(ITitanSkill& skill);

  private:
    // Identities only, never read through.
    std::vector<const ITitanSkill*> entered_;
};

}  // namespace Harrowdel
