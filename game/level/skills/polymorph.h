// Polymorph: the aimed monster, and at later stages a few others drawn at random, turn one after another into toads
// of their own frame size. A replaced monster dies silently and drops nothing. When the stage lets the spell wear
// off, each toad carries the monster it was, with its health, armour and countdown, for its hex revert to bring
// back. The skill ends when every replaced tile holds a settled occupant again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/util/rlist_wrapper.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "game/level/skills/grid_skill_executor.h"

namespace Harrowdel {

class IPolymorphLevel : public virtual IPlayerSkillLevel {
  public:
    // Monsters besides the aimed one that are turned.
    virtual int ExtraToads() const = 0;
    // 1 or more when the toads turn back, INFINITE when they stay toads.
    virtual int Duration() const = 0;
};
struct PolymorphLevel : PlayerSkillLevel, virtual IPolymorphLevel {
    static constexpr int INFINITE = -1;
    int extraToads = 0;
    int duration = 0;
    int ExtraToads() const override { return extraToads; }
    int Duration() const override { return duration < 1 ? INFINITE : duration; }
};
using PolymorphLevelWrapper = kestrel::util::RListWrapper<PolymorphLevel>;

class IPolymorph : public virtual IGridTargetingSkill {
  public:
    virtual plat::Ref<Effect> ReplaceEffect() const = 0;
    // The toad of that frame size, from the dice bosses' list for a dice boss; an empty handle when none fits.
    virtual TileOccupantSettingsHandle GetHandleFor(int width, int height, bool isDiceBoss) const = 0;
    virtual float ReplaceDelay() const = 0;
};

class Polymorph : public GridTargetingSkillOf<PolymorphLevel>, public virtual IPolymorph {
  public:
    plat::Ref<Effect> ReplaceEffect() const override;
    TileOccupantSettingsHandle GetHandleFor(int width, int height, bool isDiceBoss) const override;
    float ReplaceDelay() const override { return replaceDelay; }

    std::string TextName() const override { return "Polymorph"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    EffectHandle replaceEffect;
    float replaceDelay = 0.2f;
    TileOccupantSettingsHandleWrapper toads;
    TileOccupantSettingsHandleWrapper noStunToads;
};

class PolymorphExecutor : public GridPlayerSkillExecutor<IPolymorph> {
  public:
    plat::Inject<kestrel::context::ICoroutineStarter> coroutiner;
    plat::Inject<OccupantCreatedSignal> occupantCreated;
    plat::Inject<ILevelEnder> levelEnder;

    // What a pending toad turns back into.
    struct Reversion {
        Coordinate at;
        plat::Ref<plat::Object> carriedData;
        plat::Ref<ITileOccupantSettings> revertTo;
        int health = 0;
        int armor = 0;
        int skillCountdown = 0;
    };

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override;

  protected:
    bool ValidTarget(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate coordinate, AffectedArea& result) override;
    void ExecuteSkill() override;

  private:
    using MonsterRef = plat::Ref<IMonsterView>;

    plat::Ref<plat::Promise<>> SetUpReplace(const MonsterRef& monster, std::vector<plat::Ref<ITileView>>& valid);
    plat::Routine ReplaceRoutine(std::vector<MonsterRef> order);
    plat::Routine EndRoutine(MonsterRef monster, plat::Ref<plat::Promise<>> promise);
    void OnOccupantCreated(plat::Ref<ITileOccupantView> occupant);
    void OnMonsterDetached(plat::Ref<ITileOccupantView> occupant, OccupantState from, OccupantState to);

    std::vector<std::pair<MonsterRef, plat::Ref<plat::Promise<>>>> detachPromises;
    std::vector<Reversion> reversions;
};

}  // namespace Harrowdel
