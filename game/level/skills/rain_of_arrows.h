// Rain of arrows: wherever the die is released on the board, it showers the visible monsters. Each volley rolls a
// damage, splits it into a fixed number of arrows and lands each on a random tile holding a monster; the die fires one
// volley plus one per extra target of its stage. All arrows are planned before the first flies, so that none is
// wasted on a monster the earlier ones will already have killed; then they fly one by one, each with its own effect.
#pragma once

#include <string>
#include <vector>

#include "framework/util/random.h"
#include "game/level/skills/area_attack.h"

namespace Harrowdel {

// One planned hit of a tile, for the arrows and the sparks.
class RainDamage {
  public:
    RainDamage(plat::Ref<ITileView> tile, int damage) : tile(std::move(tile)), damage(damage) {}

    const plat::Ref<ITileView>& Tile() const { return tile; }
    int Damage() const { return damage; }
    // The tile's occupant as a monster at the moment of asking; none when the tile is empty or holds no monster.
    plat::Ref<IMonsterView> Monster() const;

  private:
    plat::Ref<ITileView> tile;
    int damage = 0;
};

class IRainOfArrowsLevel : public virtual IAreaAttackLevel {
  public:
    virtual int ExtraTargets() const = 0;
};

struct RainOfArrowsLevel : AreaAttackLevel, virtual IRainOfArrowsLevel {
    // Volleys fired after the first.
    int extraTargets = 0;
    int ExtraTargets() const override { return extraTargets; }
};

using RainOfArrowsLevelWrapper = kestrel::util::RListWrapper<RainOfArrowsLevel>;

class IRainOfArrows : public virtual IAreaAttack {
  public:
    virtual float AttackDelay() const = 0;
    virtual int DivideAttack() const = 0;
    virtual bool RandomStart() const = 0;
    virtual plat::Ref<Effect> LastShotEffect() const = 0;
};

class RainOfArrows : public AreaAttackOf<RainOfArrowsLevel>, public virtual IRainOfArrows {
  public:
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string TextName() const override { return "RainOfArrows"; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    float AttackDelay() const override { return attackDelay; }
    int DivideAttack() const override { return divideAttack; }
    bool RandomStart() const override { return randomStart; }
    plat::Ref<Effect> LastShotEffect() const override;

    std::string nameKey;
    EffectHandle lastShotEffect;
    bool randomStart = false;
    int divideAttack = 1;
    float attackDelay = 0.1f;
};

class RainOfArrowsExecutor : public AreaAttackExecutor<IRainOfArrows> {
  public:
    plat::Inject<kestrel::util::IRandomizer> random;

    // Plans one volley into arrows, drawing tiles from validTiles; tiles of a monster the plan kills leave the list.
    void CreateDamages(std::vector<RainDamage>& arrows, const IRainOfArrowsLevel& level,
                       std::vector<plat::Ref<ITileView>>& validTiles);
    // The damage planned so far on the monster.
    static int DamageTo(const plat::Ref<IMonsterView>& monster, const std::vector<RainDamage>& arrows);
    // Every volley of the die's stage, in firing order.
    std::vector<RainDamage> Plan();

  protected:
    bool ValidTarget(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate location, AffectedArea& result) override;
    void ExecuteSkill() override;

  private:
    plat::Routine RainRoutine();
    // Launches the arrow; the effector is none when the skill has no effect to fly.
    plat::Ref<IEffector> LaunchArrow(const RainDamage& arrow, bool isLast);
    void Hit(const RainDamage& arrow);
    void VisibleMonsterTiles(std::vector<plat::Ref<ITileView>>& result) const;
};

}  // namespace Harrowdel
