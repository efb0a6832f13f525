// Panda roll: a ball leaves the die, arcs onto the monster aimed at and bounces on from monster to monster a random
// number of times. Every landing deals a random multiple of the attack, may stun, and leaves a paw mark; after the
// last a burst plays where the ball stands. While it flies, a designer curve slows the game's time.
#pragma once

#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/core/range.h"
#include "framework/engine/engine_services.h"
#include "framework/util/random.h"
#include "framework/util/rlist_wrapper.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "game/level/skills/grid_skill_executor.h"
#include "platform/tween/ease.h"

namespace Harrowdel {

// Executors read a stage through this view: GetLevel casts the die's stage record to it
// dynamically and gives null when the die carries another kind of stage. Virtual inheritance lets
// it share one IPlayerSkillLevel with the other bases that inherit it virtually.
class IPandaRollLevel : public virtual IPlayerSkillLevel {
  public:
    virtual int MinDamage() const = 0;
    virtual int MaxDamage() const = 0;
    virtual int MinExtraTargets() const = 0;
    virtual int MaxExtraTargets() const = 0;
    virtual float StunProbabilityMain() const = 0;
    virtual float StunProbabilityExtra() const = 0;
};
struct PandaRollLevel : GridPlayerSkillLevel, virtual IPandaRollLevel {
    // One range feeds two getters, so both bounds are set together; MinInt and MaxInt hand them
    // out as whole numbers.
    kestrel::util::Range damage;
    kestrel::util::Range extraTargets;
    float stunProbabilityMain = 0.0f;
    float stunProbabilityExtra = 0.0f;
    int MinDamage() const override { return damage.MinInt(); }
    int MaxDamage() const override { return damage.MaxInt(); }
    int MinExtraTargets() const override { return extraTargets.MinInt(); }
    int MaxExtraTargets() const override { return extraTargets.MaxInt(); }
    float StunProbabilityMain() const override { return stunProbabilityMain; }
    float StunProbabilityExtra() const override { return stunProbabilityExtra; }
};
using PandaRollLevelWrapper = kestrel::util::RListWrapper<PandaRollLevel>;

// The settings of one kind of flight.
struct PandaRollJump {
    EffectHandle effect;
    // May hold fewer entries than the ball makes bounces, since EffectFromIndex falls back on the
    // common effect.
    std::vector<EffectHandle> effects;
    float duration = 0.5f;
    float bezierCP0 = 0.25f;
    float bezierCP1 = 0.75f;
    float bezierCPAltitude = 1.0f;
    float sameTargetAdjust = 0.3f;
    // Each kind of flight carries its own curve, so the first, the subsequent and the last one can
    // bend time differently.
    plat::KeyedCurve timeScale;
    float delayAfterJump = 0.0f;

    // Inside this struct the name Effect now means this method, which is why the next declaration
    // has to spell the type as Harrowdel::Effect.
    plat::Ref<Effect> Effect() const;
    // The bounce's own effect when there is one, else the common one.
    plat::Ref<Harrowdel::Effect> EffectFromIndex(int index) const;
    // Not virtual and not part of an interface, so the skill that owns the jump has to pass its
    // own loading on to each of its jumps.
    void LoadResources(kestrel::io::IResourceManager& resources);
};

class IPandaRoll : public virtual IGridTargetingSkill {
  public:
    // The three prefab handles are given out as non-const references because the executor's Spawn
    // takes its handle that way.
    virtual kestrel::io::PrefabHandle<>& Projectile() = 0;
    virtual kestrel::io::PrefabHandle<>& PawMark() = 0;
    virtual kestrel::io::PrefabHandle<>& LastHit() = 0;
    virtual const PandaRollJump& FirstJump() const = 0;
    virtual const PandaRollJump& SubsequentJump() const = 0;
    virtual const PandaRollJump& LastJump() const = 0;
    virtual float NewTargetPreference() const = 0;
};

// The getters return references into this object, so what they give is valid only as long as the
// skill itself is, and a change to a field shows at once through the interface.
class PandaRoll : public GridTargetingSkillOf<PandaRollLevel>, public virtual IPandaRoll {
  public:
    kestrel::io::PrefabHandle<>& Projectile() override { return projectile; }
    kestrel::io::PrefabHandle<>& PawMark() override { return pawMark; }
    kestrel::io::PrefabHandle<>& LastHit() override { return lastHit; }
    const PandaRollJump& FirstJump() const override { return firstJump; }
    const PandaRollJump& SubsequentJump() const override { return subsequentJump; }
    const PandaRollJump& LastJump() const override { return lastJump; }
    float NewTargetPreference() const override { return newTargetPreference; }

    std::string TextName() const override { return "PandaRoll"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    kestrel::io::PrefabHandle<> projectile;
    PandaRollJump firstJump;
    PandaRollJump subsequentJump;
    PandaRollJump lastJump;
    kestrel::io::PrefabHandle<> pawMark;
    kestrel::io::PrefabHandle<> lastHit;
    float newTargetPreference = 0.5f;
};

class PandaRollExecutor : public GridPlayerSkillExecutor<IPandaRoll> {
  public:
    plat::Inject<kestrel::util::IRandomizer> randomizer;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    plat::Inject<PhaseYieldSignal> phaseYielded;
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<kestrel::engine::ITime> time;

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override;

  protected:
    // Fire passes in the current target, which is a null reference if the finger never reached a
    // tile. Answering false there cancels the skill before the die changes state or loses its
    // charge.
    bool ValidTarget(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate coordinate, AffectedArea& result) override;
    // Runs once the die has turned back to its face and the cast effect has finished, or has
    // merely started if it is transient. Whatever is begun here must end in AfterSkill, or the
    // promise stays open and the die stays in the Skilling state.
    void ExecuteSkill() override;

  private:
    using MonsterRef = plat::Ref<IMonsterView>;

    std::vector<plat::Ref<ITileView>> ValidTiles();
    plat::Routine Roll();
    // Both lists are edited in place. A monster can cover several tiles, so more than one entry of
    // the tile list may belong to it.
    void RemoveFromTargets(const MonsterRef& monster, std::vector<plat::Ref<ITileView>>& valid,
                           std::vector<MonsterRef>& monsters);
    // Sets the game's time scale unless the game is paused.
    void SetTimeScale(float scale);
    plat::Ref<plat::GameObject> Spawn(kestrel::io::PrefabHandle<>& handle, glm::vec3 at);

    plat::Ref<plat::GameObject> container;
    // Starts at 1, the normal speed, so reading it before anything is stored leaves the game
    // unslowed.
    float priorTimeScale = 1.0f;
};

}  // namespace Harrowdel
