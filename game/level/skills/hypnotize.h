// Hypnotize: the die's charm flies to a monster, wakes it and befuddles it; the monster then strikes one of its own
// for damage the skill sets (a melee monster steps towards a neighbour, a ranged one picks anyone on the visible
// board), and ends stunned. Nothing of the charm stays but that stun.
#pragma once

#include <string>
#include <vector>

#include "framework/util/random.h"
#include "framework/util/rlist_wrapper.h"
#include "framework/util/tween_settings.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_attacker.h"
#include "game/level/core/monster_view.h"
#include "game/level/skills/grid_skill_executor.h"

namespace Harrowdel {

struct HypnotizeLevel : PlayerSkillLevel {
    // Bar steps added to the blow of the hypnotised monster.
    int extraDamage = 0;
    int ExtraDamage() const { return extraDamage; }
};
using HypnotizeLevelWrapper = kestrel::util::RListWrapper<HypnotizeLevel>;

class IHypnotize : public virtual IGridTargetingSkill {
  public:
    virtual plat::Ref<Effect> Confusion() const = 0;
    virtual plat::Ref<Effect> MeleeAttackRecipientEffect() const = 0;
    virtual const kestrel::util::ITween& AttackTween() const = 0;
    virtual const kestrel::util::ITween& AttackReturnTween() const = 0;
    virtual float AttackMoveAmount() const = 0;
};

class Hypnotize : public GridTargetingSkillOf<HypnotizeLevel>, public virtual IHypnotize {
  public:
    // The largest part of the blow that comes from the monster's size.
    static constexpr int MaxBaseDamage = 3;

    plat::Ref<Effect> Confusion() const override;
    plat::Ref<Effect> MeleeAttackRecipientEffect() const override;
    const kestrel::util::ITween& AttackTween() const override { return attackTween; }
    const kestrel::util::ITween& AttackReturnTween() const override { return attackReturnTween; }
    float AttackMoveAmount() const override { return attackMoveAmount; }

    std::string TextName() const override { return "Hypnotize"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    kestrel::util::Tween attackTween;
    kestrel::util::Tween attackReturnTween;
    EffectHandle meleeAttackRecipientEffect;
    float attackMoveAmount = 0.0f;
    EffectHandle confusion;
};

class HypnotizeExecutor : public GridPlayerSkillExecutor<IHypnotize> {
  public:
    plat::Inject<kestrel::util::IRandomizer> randomizer;
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<PhaseYieldSignal> phaseYielded;
    plat::Inject<IMonsterAttacker> monsterAttacker;

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override;

    // The blow's bar steps from the monster's size: one per cell, at most three.
    static int GetBaseDamage(ITileOccupantView& occupant);

  protected:
    bool ValidTarget(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate coordinate, AffectedArea& result) override;
    void ExecuteSkill() override;

  private:
    using MonsterRef = plat::Ref<IMonsterView>;

    std::vector<plat::Ref<ITileView>> GetTargetTiles(bool includeExtras);
    static bool IsHittable(const plat::Ref<ITileOccupantView>& occupant);
    bool ContainsHittable(Coordinate cell) const;
    bool IsCoordinateVisibleAndHittable(Coordinate cell) const;
    plat::Ref<plat::Promise<>> StunEffect(const MonsterRef& monster);
    plat::Ref<plat::Promise<>> AttackEffect(const MonsterRef& monster);
    plat::Ref<plat::Promise<>> Damage(const MonsterRef& monster, int damage);
};

}  // namespace Harrowdel
