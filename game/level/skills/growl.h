// Growl: stuns every stunnable monster on the front row, wherever it is aimed, and grants extra dice locks.
#pragma once

#include <string>
#include <vector>

#include "framework/util/rlist_wrapper.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/monster_view.h"
#include "game/level/skills/area_attack.h"
#include "game/level/skills/effect_waits.h"
#include "game/level/skills/grid_skill_executor.h"

namespace Harrowdel {

// What the executor sees of a stage: GrantLocks asks for it through GetLevel and needs nothing but
// the count.
class IGrowlLevel {
  public:
    virtual ~IGrowlLevel() = default;
    virtual int Locks() const = 0;
};
// The texts read the field directly while the executor goes through Locks(), so both show the same
// number.
struct GrowlLevel : PlayerSkillLevel, IGrowlLevel {
    int locks = 0;
    int Locks() const override { return locks; }
};
using GrowlLevelWrapper = kestrel::util::RListWrapper<GrowlLevel>;

class IGrowl : public virtual IAreaAttack {
  public:
    // Empty until the effect has been loaded; callers must allow for that.
    virtual plat::Ref<Effect> TargetMonsterEffect() const = 0;
    virtual plat::Ref<Effect> TargetLocksEffect() const = 0;
};

// An area attack by its data only: none of the area fields are read, and its stages are plain records.
class Growl : public AreaAttack, public virtual IGrowl {
  public:
    // The pointers lead into levels.list, so they hold only as long as that list is not changed.
    std::vector<const IPlayerSkillLevel*> Levels() const override {
        std::vector<const IPlayerSkillLevel*> result;
        for (const auto& level : levels.list) result.push_back(&level);
        return result;
    }
    // Levels count from 1: with three stages, 1 to 3 give indexes 0 to 2, while 0 and 4 give null.
    // The texts rely on this when they ask for level - 1.
    const GrowlLevel* Stage(int level) const {
        if (level < 1 || level > levels.Count()) return nullptr;
        return &levels.list[static_cast<std::size_t>(level - 1)];
    }
    std::string TextName() const override { return "Growl"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    plat::Ref<Effect> TargetMonsterEffect() const override;
    plat::Ref<Effect> TargetLocksEffect() const override;

    GrowlLevelWrapper levels;
    EffectHandle targetEffect;
    EffectHandle targetLocksEffect;
};

// Aiming decides whether the skill may start, not whom it hits: the stun takes its monsters from
// the grid's front row.
class GrowlExecutor : public GridPlayerSkillExecutor<IGrowl> {
  public:
    plat::Inject<IGameRecorder> gameRecorder;
    // May be unset: GrantLocks then plays no effect on the counter but still records the locks.
    plat::Inject<ILocksView> locks;

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override;

  protected:
    bool ValidDistance(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate coordinate, AffectedArea& result) override;
    void ExecuteSkill() override;

  private:
    // Runs after the activation effect and leads to GrantLocks, which must come last because it
    // ends the skill.
    void StunFrontRow();
    void GrantLocks();
};

}  // namespace Harrowdel
