// What makes a level a titan fight: the balancer that turns the guild's titan tier into the level's strength and
// carries the titan's hit points into the level, and the recorder that adds up the fight's damage.
#pragma once

#include "game/data/board_records.h"
#include "game/level/core/level_balancer.h"
#include "game/level/core/titan_recorder.h"
#include "platform/core/object.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class ITitanLevelBalancer : public virtual ILevelBalancer {
  public:
    virtual int TitanHitPoints() const = 0;
    virtual void SetTitanHitPoints(int value) = 0;
    virtual int TitanHitPointsMax() const = 0;
    virtual void SetTitanHitPointsMax(int value) = 0;
    virtual float TitanDifficultyMultiplier() const = 0;
    virtual void SetTitanDifficultyMultiplier(float value) = 0;
};

// The meta scene keeps one; the titan tab sets its values before it opens the pre-level dialog.
class TitanLevelBalancer : public plat::Object, public ITitanLevelBalancer {
  public:
    plat::Inject<IStatCounter> StatCounter;

    // The level's force times the tier's difficulty; the extra multiplier and the normaliser given are not used.
    plat::Ref<ILevelStrength> CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                     const std::vector<plat::Ref<IDiceView>>& dice,
                                                     const std::vector<ElementType>* fortuneFavors,
                                                     float extraStrengthMultiplier, float levelNormalizer) override;
    int NormalizedDiceLevel() const override { return -1; }
    int TitanHitPoints() const override { return titanHitPoints_; }
    void SetTitanHitPoints(int value) override { titanHitPoints_ = value; }
    int TitanHitPointsMax() const override { return titanHitPointsMax_; }
    void SetTitanHitPointsMax(int value) override { titanHitPointsMax_ = value; }
    float TitanDifficultyMultiplier() const override { return titanDifficultyMultiplier_; }
    void SetTitanDifficultyMultiplier(float value) override { titanDifficultyMultiplier_ = value; }

    // The titan's attack: a tenth of the team's, rounded half to even, plus 100.
    static int TitanAttack(int attack);

  private:
    int titanHitPoints_ = 20000;
    int titanHitPointsMax_ = 0;
    float titanDifficultyMultiplier_ = 1.0f;
};

// One per titan level scene.
class TitanRecorder : public plat::Object, public ITitanRecorder {
  public:
    int SwordHits() const override { return swordHits_; }
    int SwordDamage() const override { return swordDamage_; }
    int SkillDamage() const override { return skillDamage_; }
    int CritDamage() const override { return critDamage_; }
    int SkillTotalDamage() const override { return skillDamage_ + critDamage_; }
    int TotalDamage() const override { return totalDamage_; }
    void AddDamage(int damage, bool skill, bool crit) override;

  private:
    int swordHits_ = 0;
    int swordDamage_ = 0;
    int skillDamage_ = 0;
    int critDamage_ = 0;
    int totalDamage_ = 0;
};

}  // namespace Harrowdel
