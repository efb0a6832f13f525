// Constriction: extra dice locks, even past the level's maximum.
#pragma once

#include <string>
#include <vector>

#include "framework/util/rlist_wrapper.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/hud_views.h"
#include "game/level/skills/defensive_skill_executor.h"

namespace Harrowdel {

// What the executor reads from a stage record. It asks for this interface through GetLevel, so it
// does not depend on the concrete record type.
class IConstrictionLevel {
  public:
    virtual ~IConstrictionLevel() = default;
    virtual int ExtraLocks() const = 0;
};
struct ConstrictionLevel : PlayerSkillLevel, IConstrictionLevel {
    // The default of zero means no gift, since the executor calls UseLocks only for a positive
    // number.
    int extraLocks = 0;
    int ExtraLocks() const override { return extraLocks; }
};
using ConstrictionLevelWrapper = kestrel::util::RListWrapper<ConstrictionLevel>;

class IConstriction : public virtual IPlayerSkill {
  public:
    // Can be empty, for instance while the handle is not loaded.
    virtual plat::Ref<Effect> LocksIncreaseEffect() const = 0;
};

class Constriction : public PlayerSkillOf<ConstrictionLevel>, public virtual IConstriction {
  public:
    std::string TextName() const override { return "Constriction"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    plat::Ref<Effect> LocksIncreaseEffect() const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    // Listed by name in the registration in constriction.cpp, so a renamed field has to be changed
    // there too.
    EffectHandle locksIncreaseEffect;
};

class ConstrictionExecutor : public DefensiveSkillExecutor<IConstriction> {
  public:
    // Without this view the counter effects are left out, but the locks are still given.
    plat::Inject<ILocksView> locks;
    plat::Inject<IGameRecorder> gameRecorder;
    // Optional, and passed on to TargetAtHud without a test.
    plat::InjectOptional<ITargeting> targeting;

    // The board and the health bar, then the locks counter.
    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override;

  protected:
    void ExecuteSkill() override;
};

}  // namespace Harrowdel
