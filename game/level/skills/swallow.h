// Swallow: the die's aiming line becomes a tongue that pulls one occupant, point by point, back to the die, which
// swallows it whole: items, traps, the weakened, the listed kinds and nightmare exceptions. The swallowed occupant
// dies (or is collected) without a replacement and vanishes; the turn phase yields once so the board settles.
#pragma once

#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/util/rlist_wrapper.h"
#include "game/dice/dice_properties.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/level_signals.h"
#include "game/level/skills/listed_target_executor.h"

namespace Harrowdel {

class ISwallowLevel : public virtual IGridPlayerSkillLevel {
  public:
    // The most health, in bar steps of the team's attack, a monster may have to be swallowed for that alone.
    virtual int TargetMaxHealth() const = 0;
};
struct SwallowLevel : GridPlayerSkillLevel, virtual ISwallowLevel {
    int targetMaxHealth = 0;
    int TargetMaxHealth() const override { return targetMaxHealth; }
};
using SwallowLevelWrapper = kestrel::util::RListWrapper<SwallowLevel>;

class ISwallow : public virtual IGridTargetingSkill {
  public:
    virtual plat::Ref<Effect> DrawInEffect() const = 0;
    virtual plat::Ref<Effect> SwallowEffect() const = 0;
    // Points of the aiming line taken in per second while pulling.
    virtual float SwallowSpeed() const = 0;
    // Whether these settings are among the kinds always swallowed.
    virtual bool IsSwallowable(const plat::Ref<ITileOccupantSettings>& occupant) const = 0;
};

class Swallow : public GridTargetingSkillOf<SwallowLevel>, public virtual ISwallow {
  public:
    plat::Ref<Effect> DrawInEffect() const override;
    plat::Ref<Effect> SwallowEffect() const override;
    float SwallowSpeed() const override { return swallowSpeed; }
    bool IsSwallowable(const plat::Ref<ITileOccupantSettings>& occupant) const override;

    std::string TextName() const override { return "Swallow"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    std::vector<TileOccupantSettingsHandle> swallowables;
    EffectHandle drawInEffect;
    EffectHandle swallowEffect;
    float swallowSpeed = 30.0f;
};

// The aiming line of a die that swallows: its curve is laid over however many points the line has left, so it
// keeps its shape while it shortens.
class ToadTongue : public DiceArrow {
  public:
    void SetPoints(plat::LineRenderer& line, glm::vec3 from, glm::vec3 to) override;
};

class SwallowExecutor : public ListedTargetExecutor<ISwallow> {
  public:
    plat::Inject<PhaseYieldSignal> phaseYield;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    plat::Inject<IOccupantSorter> occupantSorter;
    plat::Inject<IBattleRules> battleRules;

    // The line stays after the release: it becomes the tongue.
    bool ClearArrowOnRelease() const override { return false; }
    bool IsSwallowable(const plat::Ref<ITileOccupantView>& occupant);

  protected:
    void ListTargets(bool includeUntargetable) override;
    void ExecuteSkill() override;

  private:
    using OccupantRef = plat::Ref<ITileOccupantView>;

    void DrawIn(const OccupantRef& occupant);
    void SwallowWhole(const OccupantRef& occupant);
};

}  // namespace Harrowdel
