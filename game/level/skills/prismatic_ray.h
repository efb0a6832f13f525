// Prismatic ray: aimed at any tile of a column, the die charges for a moment, then a ray sweeps that column from the
// front row to the farthest visible one. Every occupant the ray's tip passes takes a fresh roll of the stage's damage
// and is stunned, once per row it covers; when every hit has settled the board settles and the skill ends.
#pragma once

#include <string>
#include <vector>

#include "game/level/skills/area_attack.h"
#include "game/level/skills/skill_templates.h"

namespace Harrowdel {

class IPrismaticRayLevel : public virtual IAreaAttackLevel {};

struct PrismaticRayLevel : AreaAttackLevel, virtual IPrismaticRayLevel {};

using PrismaticRayLevelWrapper = kestrel::util::RListWrapper<PrismaticRayLevel>;

class IPrismaticRay : public virtual IAreaAttack {
  public:
    virtual ParticleSystemHandle& RayHit() = 0;
    virtual LineRendererHandle& Ray() = 0;
    virtual ParticleSystemHandle& ChargeParticles() = 0;
    virtual ParticleSystemHandle& DischargeParticles() = 0;
};

class PrismaticRay : public AreaAttackOf<PrismaticRayLevel>, public virtual IPrismaticRay {
  public:
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string TextName() const override { return "PrismaticRay"; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    ParticleSystemHandle& RayHit() override { return rayHit; }
    LineRendererHandle& Ray() override { return ray; }
    ParticleSystemHandle& ChargeParticles() override { return chargeParticles; }
    ParticleSystemHandle& DischargeParticles() override { return dischargeParticles; }

    ParticleSystemHandle rayHit;
    LineRendererHandle ray;
    ParticleSystemHandle chargeParticles;
    ParticleSystemHandle dischargeParticles;
};

// How many rows of a sweep over `height` + 1 rows are due at the sweep's progress f: every row whose turn the tip has
// reached, so that a long frame hits all the rows it passed.
int RowsDue(int height, float progress);

class PrismaticRayExecutor : public AreaAttackExecutor<IPrismaticRay> {
  public:
    // Seconds the die charges before the ray, and the length of the sweep.
    static constexpr float kChargeTime = 1.25f;
    static constexpr float kSweepTime = 0.8f;

  protected:
    bool ValidDistance(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate location, AffectedArea& result) override;
    GameObjectRef modifyTarget(const plat::Ref<ITileView>& tile) override;
    void ExecuteSkill() override;

  private:
    struct Sweep;
    plat::Routine DoRay();
    plat::Routine KillParticles(std::vector<plat::Ref<plat::ParticleSystem>> particles,
                                plat::Ref<plat::GameObject> parent);
    plat::Ref<plat::Promise<>> Hit(Coordinate cell);
    void HitRowsDue(Sweep& sweep, float progress);
    void EndSweep(std::shared_ptr<Sweep> sweep);
};

}  // namespace Harrowdel
