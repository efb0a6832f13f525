// Wind: a gust from the die blows a front-row occupant back into whatever stands nearest behind it. The blown
// occupant flies back a distance that grows with the gap, snaps back to its place, and then it and those it hit
// take collision damage; survivors are stunned and the cells of the dead are refilled before the turn goes on.
// Nobody changes cells through the blow itself.
#pragma once

#include <string>
#include <vector>

#include "framework/core/range.h"
#include "framework/util/rlist_wrapper.h"
#include "framework/util/tween_settings.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/cascader.h"
#include "game/level/core/level_signals.h"
#include "game/level/skills/listed_target_executor.h"

namespace Harrowdel {

class IWindLevel : public virtual IGridPlayerSkillLevel {
  public:
    // The collision damage as a multiple of the team's attack, drawn afresh for each occupant hit.
    virtual const kestrel::util::Range& Damage() const = 0;
};
struct WindLevel : GridPlayerSkillLevel, virtual IWindLevel {
    kestrel::util::Range damage;
    const kestrel::util::Range& Damage() const override { return damage; }
};
using WindLevelWrapper = kestrel::util::RListWrapper<WindLevel>;

class IWind : public virtual IGridTargetingSkill {
  public:
    virtual plat::Ref<Effect> WindEffect() const = 0;
    virtual const kestrel::util::ITween& MoveTween0() const = 0;
    virtual plat::Ref<Effect> MoveEffect0() const = 0;
    // How far back the blown occupant flies per row of gap, in the board's local units.
    virtual float Penetration() const = 0;
};

class Wind : public GridTargetingSkillOf<WindLevel>, public virtual IWind {
  public:
    plat::Ref<Effect> WindEffect() const override;
    const kestrel::util::ITween& MoveTween0() const override { return moveTween0; }
    plat::Ref<Effect> MoveEffect0() const override;
    float Penetration() const override { return penetration; }

    std::string TextName() const override { return "GustOfWind"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    EffectHandle windEffect;
    float penetration = 0.0f;
    EffectHandle moveEffect0;
    kestrel::util::Tween moveTween0;
};

class WindExecutor : public ListedTargetExecutor<IWind> {
  public:
    // The farthest the gust reaches: two rows behind the front row.
    static constexpr int MaxBlow = 2;

    plat::Inject<PhaseYieldSignal> phaseYield;
    plat::Inject<ICascader> cascader;
    plat::Inject<IOccupantSorter> occupantSorter;
    plat::Inject<IBattleRules> battleRules;

    // The last row the search behind the target looks at.
    int GetTargetRow() const { return gridController->Height() - 1 - MaxBlow; }

  protected:
    void ListTargets(bool includeUntargetable) override;
    void ExecuteSkill() override;

  private:
    using OccupantRef = plat::Ref<ITileOccupantView>;

    void MoveOccupant(const OccupantRef& occupant);
    void GetOccupantsAbove(const OccupantRef& occupant, std::vector<OccupantRef>& result) const;
    void CollectOccupantsAbove(std::vector<Coordinate> cells, std::vector<OccupantRef>& result) const;
    int FindLowest(const std::vector<OccupantRef>& occupants) const;
    plat::Ref<plat::Promise<>> WindMove(int distance, const OccupantRef& mover);
    plat::Ref<plat::Promise<bool>> Hit(const OccupantRef& mover, const std::vector<OccupantRef>& aboves,
                                       const std::shared_ptr<std::vector<Coordinate>>& vacated);
    plat::Ref<plat::Promise<bool>> CollisionDamage(const OccupantRef& occupant,
                                                   const std::shared_ptr<std::vector<Coordinate>>& vacated);
    plat::Ref<plat::Promise<>> Cascade(const std::vector<Coordinate>& vacated);
};

}  // namespace Harrowdel
