// Fling web: the die flings a web onto a 2 x 2 block of cells, stuns every stunnable monster touching the block and
// grants the player extra locks, past the level's maximum if need be. The web's flight and its fading are only a
// picture: the stuns follow the die's activate effect and the skill ends without waiting for the web.
#pragma once

#include <vector>

#include "framework/io/resource_handle.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/web.h"
#include "game/level/skills/area_attack.h"
#include "game/level/skills/grid_skill_executor.h"

namespace Harrowdel {

class IFlingWebLevel : public virtual IPlayerSkillLevel {
  public:
    virtual int Locks() const = 0;
};

struct FlingWebLevel : PlayerSkillLevel, virtual IFlingWebLevel {
    // Locks granted.
    int locks = 0;
    int Locks() const override { return locks; }
};

using FlingWebLevelWrapper = kestrel::util::RListWrapper<FlingWebLevel>;

class IFlingWeb : public virtual IAreaAttack {
  public:
    virtual plat::Ref<Effect> TargetMonsterEffect() const = 0;
    virtual plat::Ref<Effect> TargetLocksEffect() const = 0;
    virtual plat::Ref<Effect> TargetMonsterSound() const = 0;
    // The web template, whose object carries an IWeb; empty without one.
    virtual kestrel::io::PrefabHandle<IWeb>& Web() = 0;
    virtual float WebDelay() const = 0;
    virtual float WebFlingDuration() const = 0;
    virtual float WebStayDuration() const = 0;
};

class FlingWeb : public AreaAttack, public virtual IFlingWeb {
  public:
    std::vector<const IPlayerSkillLevel*> Levels() const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string TextName() const override { return "FlingWeb"; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    plat::Ref<Effect> TargetMonsterEffect() const override { return Loaded(targetEffect); }
    plat::Ref<Effect> TargetLocksEffect() const override { return Loaded(targetLocksEffect); }
    plat::Ref<Effect> TargetMonsterSound() const override { return Loaded(targetMonsterSound); }
    kestrel::io::PrefabHandle<IWeb>& Web() override { return webPrefab; }
    float WebDelay() const override { return webDelay; }
    float WebFlingDuration() const override { return webFlingDuration; }
    float WebStayDuration() const override { return webStayDuration; }
    const FlingWebLevel* Stage(int level) const;

    kestrel::util::RListWrapper<FlingWebLevel> levels;
    EffectHandle targetEffect;
    EffectHandle targetLocksEffect;
    EffectHandle targetMonsterSound;
    float webDelay = 0.0f;
    float webFlingDuration = 0.3f;
    float webStayDuration = 1.0f;
    kestrel::io::PrefabHandle<IWeb> webPrefab;

  private:
    static plat::Ref<Effect> Loaded(const EffectHandle& handle) {
        return handle.IsEmpty() ? plat::Ref<Effect>() : plat::Ref<Effect>(handle.Get());
    }
};

// The four cells the web covers when aimed at a cell: normally the aimed cell is the block's lower left, pushed in
// from the right edge and from the back of the visible rows.
std::vector<kestrel::geom::Coordinate> WebBlock(kestrel::geom::Coordinate aimed, int width, int height,
                                                int visibleHeight);

class FlingWebExecutor : public GridPlayerSkillExecutor<IFlingWeb> {
  public:
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<ILocksView> locks;

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeUntargetable) override;

  protected:
    void GetAffectedArea(Coordinate coordinate, AffectedArea& result) override;
    void ExecuteSkill() override;

  private:
    void FlingTheWeb(const std::vector<Coordinate>& block);
    void StunBlock(std::vector<Coordinate> block, int locksGained);
    void GrantLocks(int locksGained);
};

}  // namespace Harrowdel
