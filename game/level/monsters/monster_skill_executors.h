// The executors of the monster skill kinds: what each kind does when the skill phase fires it, or when its occupant
// dies. The toad jump and the spawner have files of their own.
#pragma once

#include <memory>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/dice/dice_view.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/dice_builder.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_pulse.h"
#include "game/level/core/healer.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"
#include "game/level/monsters/monster_skill_executor.h"
#include "game/level/monsters/monster_skills.h"
#include "game/localization/lang_base.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// The bolt from a monster to the player's health bar; I is the bolt's interface or a kind derived from it.
template <class I>
class LightningBoltExecutor : public MonsterSkillExecutor<I, IMonsterView> {
  public:
    plat::Inject<DamageSignal> damaged;
    plat::Inject<IHealthBar> healthBar;
    plat::Inject<IBattleRules> battleRules;

    void SetReady() override { this->Pending(); }

  protected:
    virtual bool AnimationOnExecute() const { return true; }
    // Deals the hit; kinds add their consequence and complete.
    virtual void onDamagePlayer(int amount, const plat::Ref<IMonsterView>& occupant) {
        damaged->Dispatch(amount, plat::Ref<ITileOccupantView>(occupant), true);
        this->Complete();
    }

    void DoExecute() override;
    void DoEffect(const plat::Ref<IEffector>& effector) override;

    int damage = 0;
    bool onDamageCalled = false;

  private:
    plat::Ref<IMonsterView> Monster() const { return plat::Cast<IMonsterView>(this->Occupant()); }
};

class LightningBoltExecutorRaw : public LightningBoltExecutor<ILightningBolt> {};

// The titan's hit: its share of the starting health lands at the skill's step of the activate effect, then the
// skill counts one more firing.
class TitanSkillExecutor : public MonsterSkillExecutor<ITitanSkill, IMonsterView> {
  public:
    plat::Inject<DamageSignal> damaged;
    plat::Inject<IHealthBar> healthBar;
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<TitanSkillLevelState> levelState;

    void SetReady() override { Pending(); }

  protected:
    virtual bool AnimationOnExecute() const { return true; }
    virtual void onDamagePlayer(int amount, const plat::Ref<IMonsterView>& occupant);

    void DoExecute() override;
    void DoEffect(const plat::Ref<IEffector>& effector) override;

    int damage = 0;
    bool onDamageCalled = false;

  private:
    void Finish();
};

// Restores the titan's destroyed shields and closes its exposed ones, once per firing.
class TitanRecoverShieldsExecutor : public MonsterSkillExecutor<ITitanRecoverShields, IMonsterView> {
  public:
    void SetReady() override { Pending(); }

  protected:
    virtual bool AnimationOnExecute() const { return true; }
    void DoExecute() override {}
    void DoEffect(const plat::Ref<IEffector>& effector) override;

    bool invoked = false;

  private:
    void Recover();
};

class CurseDiceExecutor : public LightningBoltExecutor<CurseDice> {
  public:
    plat::Inject<ICurseDiceController> diceCurser;

  protected:
    void onDamagePlayer(int amount, const plat::Ref<IMonsterView>& occupant) override;
};

class DrainPlayerLifeExecutor : public LightningBoltExecutor<DrainPlayerLife> {
  public:
    plat::Inject<IHealer> healer;

  protected:
    void onDamagePlayer(int amount, const plat::Ref<IMonsterView>& occupant) override;
};

// Heals the player; the next phase waits until the heal has landed.
class HealExecutor : public MonsterSkillExecutor<IHeal, ITileOccupantView>, public IPhaseStartBlocker {
  public:
    plat::Inject<PhaseStartBlockers> phaseBlockers;
    plat::Inject<IHealer> healer;

    bool Block() override { return true; }

  protected:
    void DoExecute() override;
};

class HealMonstersExecutor : public MonsterSkillExecutor<IHealMonsters, ITileOccupantView> {
  public:
    plat::Inject<IGridPulse> gridPulse;
    plat::Inject<IBattleRules> battleRules;

  protected:
    void DoExecute() override { Pending(); }
    void DoEffect(const plat::Ref<IEffector>& effector) override;

  private:
    void HealMonster(const plat::Ref<IMonsterView>& monster, int amount);
};

class TotemHealExecutor : public MonsterSkillExecutor<ITotemHeal, ITileOccupantView> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<IBattleRules> battleRules;

    plat::Ref<IEffector> PlaySkillEffect(const plat::Ref<ITileOccupantView>& occupant) override;

  protected:
    void DoExecute() override { Pending(); }
    void DoEffect(const plat::Ref<IEffector>& effector) override;

  private:
    plat::Ref<IMonsterView> ChooseTarget();
    void HealTarget(const plat::Ref<IMonsterView>& monster);
    bool healed_ = false;
};

// Charges the dice whose indicators take the skill's face; the next phase waits for the indicators.
class ChargeExecutor : public MonsterSkillExecutor<ICharge, ITileOccupantView>, public IPhaseStartBlocker {
  public:
    plat::Inject<PhaseStartBlockers> phaseBlockers;
    plat::Inject<ISkillChargeIndicators> skills;
    plat::Inject<LevelDiceViews> dice;

    bool Block() override { return true; }

  protected:
    void DoExecute() override;
};

class GiveLocksExecutor : public MonsterSkillExecutor<IGiveLocks, ITileOccupantView>, public IPhaseStartBlocker {
  public:
    plat::Inject<ILocksView> locks;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::InjectOptional<kestrel::io::IResourceManager> resourceManager;
    plat::Inject<PhaseStartBlockers> phaseBlockers;

    bool IsExecutedByItem() const { return plat::Cast<IItemView>(Occupant()).IsReadable(); }
    bool Block() override { return IsExecutedByItem(); }
    void SetReady() override;

  protected:
    void DoExecute() override;
    void DoEffect(const plat::Ref<IEffector>& effector) override;

  private:
    plat::Ref<IEffect> LocksEffect();
    void ApplyLocks();
    void Give();
    bool invoked = false;
};

class ReplaceDiceExecutor : public MonsterSkillExecutor<IReplaceDice, ITileOccupantView> {
  public:
    plat::Inject<LevelDiceViews> dice;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<IDiceBuilder> diceBuilder;

  protected:
    void DoExecute() override;
    void DoEffect(const plat::Ref<IEffector>& effector) override;

  private:
    void ShowReplacer();
    plat::Ref<IDiceView> replaced;
    plat::Ref<IDiceView> replacer;
    bool shown_ = false;
};

class SelfDestructionExecutor : public MonsterSkillExecutor<ISelfDestruction, ITileOccupantView> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<DamageSignal> damaged;
    plat::Inject<PhaseSignals> phases;
    plat::Inject<IHealthBar> healthBar;
    plat::Inject<IBattleRules> battleRules;

  protected:
    void DoExecute() override;
    void DoEffect(const plat::Ref<IEffector>& effector) override;
    void DamagePlayer(int amount, bool alreadyDamaged);
    void End();
    void OnDetach(plat::Ref<ITileOccupantView> occupant, OccupantState from, OccupantState to);

    int damage = 0;

  private:
    bool dealt_ = false;
    bool ended_ = false;
};

class HexRevertExecutor : public SelfDestructionExecutor {
  protected:
    void DoExecute() override;
};

// Fires every sub-skill on the same monsters, tied to the multi-skill's own effect.
class MultiSkillExecutor : public MonsterSkillExecutor<IMultiSkill, IMonsterView> {
  public:
    plat::Inject<MonsterSkillExecutorProvider> monsterSkillProvider;

    void SetReady() override;
    plat::Ref<IEffector> PlaySkillEffect(const plat::Ref<ITileOccupantView>& occupant) override;
    bool AllDone() const;

  protected:
    void DoExecute() override;

  private:
    std::vector<plat::Ref<IMonsterSkillExecutor>> executors;
};

class RefreshArmorExecutor : public MonsterSkillExecutor<IRefreshArmor, IMonsterView> {
  public:
    bool Enableable() override;

  protected:
    void DoExecute() override;
};

class RageExecutor : public MonsterSkillExecutor<IRage, IMonsterView> {
  public:
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<kestrel::ILangBase> lang;

    bool Enableable() override;
    // max - current when the addition would reach a positive cap, else add; never below 0.
    static int CalculateAddition(int current, int add, int max);
    // Bar steps of armor the next firing adds.
    int ArmorToAdd();

  protected:
    void DoExecute() override;

  private:
    bool BoostAttack() const;
    int ToReal(int steps) const;
    int FromReal(int armor) const;
    void AfterExecute();
};

// Asks the occupant's armor recipe, when it has one, to refresh at the next recipe refresh.
void RequestArmorRecipeRefresh(const plat::Ref<ITileOccupantView>& occupant);

}  // namespace Harrowdel
