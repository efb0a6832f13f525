// The level's signals and their payloads, the hub of the phase signals and the holder of the level-end dialogs.
// Each signal is one instance per level scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "framework/io/resource_handle.h"
#include "game/dialogs/overlay_signal.h"
#include "game/level/core/phase.h"
#include "platform/core/callback.h"
#include "platform/core/color.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace kestrel::engine {
class ITransform;
}

namespace Harrowdel::Debugging {
class IEndOfLevelIssueTracker;
}

namespace Harrowdel {

class AnimatedText;
class IDiceView;
class IEffect;
class IEpisode;
class ILevelFailDialog;
class ILevelWinDialog;
class IMonsterView;
class IRecipe;
class ITileOccupantView;
class LevelMeta;
class Player;
class TileOccupantSettings;

// What deals the damage now being dealt.
class IDamageContext {
  public:
    virtual ~IDamageContext() = default;
    virtual bool Cascade() const = 0;
    virtual bool Recipe() const = 0;
    virtual plat::Ref<IDiceView> Dice() const = 0;
    virtual bool Skill() const = 0;
    // A skill without a die: a monster's.
    virtual bool MonsterSkill() const = 0;
    // A skill with a die: the player's.
    virtual bool PlayerSkill() const = 0;
};

class DamageContext : public plat::Object, public IDamageContext {
  public:
    // A die's hit (skill false) or skill (skill true); no die and skill true is a monster skill.
    DamageContext(plat::Ref<IDiceView> dice, bool skill) : dice_(std::move(dice)), skill_(skill) {}
    // A recipe's damage.
    explicit DamageContext(bool recipe) : recipe_(recipe) {}
    // A cascade's damage.
    DamageContext() : cascade_(true) {}

    bool Cascade() const override { return cascade_; }
    bool Recipe() const override { return recipe_; }
    plat::Ref<IDiceView> Dice() const override { return dice_; }
    bool Skill() const override { return skill_; }
    bool MonsterSkill() const override { return dice_.IsEmpty() && skill_; }
    bool PlayerSkill() const override { return !dice_.IsEmpty() && skill_; }

  private:
    plat::Ref<IDiceView> dice_;
    bool skill_ = false;
    bool recipe_ = false;
    bool cascade_ = false;
};

// The payload of a hit on an occupant, or of its collection.
class DamagePayload {
  public:
    DamagePayload(plat::Ref<ITileOccupantView> occupant, bool dead, bool retarget, bool collected, bool processDeath,
                  plat::Ref<TileOccupantSettings> replacer = {}, plat::Ref<IEffect> overrideEffect = {})
        : occupant_(std::move(occupant)),
          dead_(dead),
          retarget_(retarget),
          collected_(collected),
          processDeath_(processDeath),
          replacer_(std::move(replacer)),
          overrideEffect_(std::move(overrideEffect)) {}
    virtual ~DamagePayload() = default;

    const plat::Ref<ITileOccupantView>& Occupant() const { return occupant_; }
    bool Dead() const { return dead_; }
    bool Retarget() const { return retarget_; }
    bool Collected() const { return collected_; }
    virtual bool ProcessDeath() const { return processDeath_; }
    const plat::Ref<TileOccupantSettings>& Replacer() const { return replacer_; }
    const plat::Ref<IEffect>& OverrideEffect() const { return overrideEffect_; }

  private:
    plat::Ref<ITileOccupantView> occupant_;
    bool dead_ = false;
    bool retarget_ = false;
    bool collected_ = false;
    bool processDeath_ = false;
    plat::Ref<TileOccupantSettings> replacer_;
    plat::Ref<IEffect> overrideEffect_;
};

// Damage to the player; negative heals.
class DamagePlayerPayload {
  public:
    DamagePlayerPayload(int damage, plat::Ref<ITileOccupantView> attacker, bool emitParticles)
        : damage_(damage), emitParticles_(emitParticles), attacker_(std::move(attacker)) {}

    int Damage() const { return damage_; }
    const plat::Ref<ITileOccupantView>& Attacker() const { return attacker_; }
    bool EmitParticles() const { return emitParticles_; }

  private:
    int damage_ = 0;
    bool emitParticles_ = false;
    plat::Ref<ITileOccupantView> attacker_;
};

// The payload of the target signal: the new target, or none.
struct MonsterWrapper {
    plat::Ref<IMonsterView> monster;
    const plat::Ref<IMonsterView>& Monster() const { return monster; }
};

// A change of one die's skill charge indicator.
struct SkillChargePayload {
    plat::Ref<IDiceView> dice;
    // Move the indicator to chargeTo.
    bool execute = false;
    int chargeTo = 0;
    // Show the die as charged once the indicator is full.
    bool activate = false;
    bool animate = false;
    // Resolved when the indicator's change has finished; may be empty.
    plat::Ref<plat::IPromise<>> chargePromise;
};

// The template of a floating text.
using AnimatedTextTemplate = kestrel::io::PrefabHandle<AnimatedText>;

// A floating text to show.
class AnimatedTextSignalPayload {
  public:
    // At a world position, in white.
    AnimatedTextSignalPayload(AnimatedTextTemplate text, glm::vec3 position, std::string value,
                              std::string background = {}, bool anchoredPos = false)
        : text_(std::move(text)),
          position_(position),
          textValue_(std::move(value)),
          background_(std::move(background)),
          anchoredPos_(anchoredPos) {}
    // Attached to a parent, in its own colour.
    AnimatedTextSignalPayload(AnimatedTextTemplate text, glm::vec3 position, std::string value,
                              plat::Ref<kestrel::engine::ITransform> parent, plat::Color color,
                              std::string background = {})
        : text_(std::move(text)),
          position_(position),
          textValue_(std::move(value)),
          background_(std::move(background)),
          parent_(std::move(parent)),
          color_(color),
          customColor_(true) {}

    const AnimatedTextTemplate& Text() const { return text_; }
    glm::vec3 Position() const { return position_; }
    const std::string& NumberValue() const { return textValue_; }
    // The sprite shown behind the text; empty for none.
    const std::string& Background() const { return background_; }
    const plat::Ref<kestrel::engine::ITransform>& Parent() const { return parent_; }
    bool AnchoredPos() const { return anchoredPos_; }
    plat::Color Color() const { return color_; }
    bool HasColor() const { return customColor_; }

  private:
    AnimatedTextTemplate text_;
    glm::vec3 position_{0.0f};
    std::string textValue_;
    std::string background_;
    plat::Ref<kestrel::engine::ITransform> parent_;
    bool anchoredPos_ = false;
    plat::Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool customColor_ = false;
};

using AnimatedTextPayloadPtr = std::shared_ptr<const AnimatedTextSignalPayload>;
using DamagePayloadPtr = std::shared_ptr<const DamagePayload>;

// The level has launched: start (or continue with) a level.
class StartSignal : public plat::Signal<> {};
class LevelLoadedSignal : public plat::Signal<plat::Ref<IEpisode>, plat::Ref<LevelMeta>, std::shared_ptr<Player>> {};
class LevelReadySignal : public plat::Signal<plat::Ref<LevelMeta>> {};
class LevelStartSignal : public plat::Signal<> {};

class PhaseStartSignal : public plat::Signal<plat::Ref<IPhase>> {};
class PhaseEndSignal : public plat::Signal<plat::Ref<IPhase>> {};
class PhaseResumeSignal : public plat::Signal<plat::Ref<IPhase>> {};
// A phase yields: with a callback, a sub-phase pass runs and the phase goes on; with a target main phase, the cycle
// continues there.
class PhaseYieldSignal : public plat::Signal<Resume, plat::Ref<IPhase>> {
  public:
    using Signal::Dispatch;
    // Jumps to the target main phase after a sub-phase pass.
    void Dispatch(plat::Ref<IPhase> phase) { Signal::Dispatch(Resume(), std::move(phase)); }
};
class PhaseLifecycleSignal : public plat::Signal<plat::Ref<IPhase>, PhaseLifecycle> {};

class RollStartSignal : public plat::Signal<> {};
class RollEndSignal : public plat::Signal<const std::vector<plat::Ref<IDiceView>>&> {};

class OccupantCreatedSignal : public plat::Signal<plat::Ref<ITileOccupantView>> {};
class OccupantDamagedSignal : public plat::Signal<DamagePayloadPtr> {};
// The occupant that left the grid, and those that replace it.
class OccupantDestroyedSignal
    : public plat::Signal<plat::Ref<ITileOccupantView>, const std::vector<plat::Ref<ITileOccupantView>>&> {};
class TreasureSignal : public plat::Signal<plat::Ref<ITileOccupantView>> {};
class TargetSignal : public plat::Signal<MonsterWrapper> {};
class SkillChargedSignal : public plat::Signal<SkillChargePayload> {};
class RecipeFullSignal : public plat::Signal<plat::Ref<ITileOccupantView>, plat::Ref<IRecipe>> {};

class DamageSignal : public plat::Signal<DamagePlayerPayload> {
  public:
    using Signal::Dispatch;
    // A hit passes the attacker and true; a heal the negated amount, no attacker and false.
    void Dispatch(int damage, plat::Ref<ITileOccupantView> attacker, bool emitParticles) {
        Signal::Dispatch(DamagePlayerPayload(damage, std::move(attacker), emitParticles));
    }
};

// A change of the usable locks, and whether to show it.
class DiceLockedSignal : public plat::Signal<int, bool> {};

class AnimatedTextSignal : public plat::Signal<AnimatedTextPayloadPtr, plat::Ref<plat::IPromise<>>> {
  public:
    using Signal::Dispatch;
    // Shows the text; the promise resolves once its show effect has ended.
    plat::Ref<plat::IPromise<>> Dispatch(AnimatedTextPayloadPtr payload) {
        plat::Ref<plat::IPromise<>> promise = plat::MakePromise<>();
        Signal::Dispatch(std::move(payload), promise);
        return promise;
    }
};

// A callback for the start or end of phases of one type.
struct PhaseAction {
    plat::Callback<plat::Ref<IPhase>> action;
    bool once = false;
    bool operator==(const PhaseAction& other) const { return once == other.once && action.Key() == other.action.Key(); }
};

// The hub of the phase signals, with listeners per phase type.
class PhaseSignals : public plat::Object {
  public:
    plat::Inject<PhaseStartSignal> start;
    plat::Inject<PhaseEndSignal> end;
    plat::Inject<PhaseYieldSignal> yield;
    plat::Inject<PhaseResumeSignal> resume;
    plat::Inject<PhaseLifecycleSignal> lifecycle;
    plat::Inject<IExecutionOrder> executionOrder;

    const plat::Ref<PhaseLifecycleSignal>& Lifecycle() const { return lifecycle.Get(); }
    const plat::Ref<PhaseStartSignal>& Start() const { return start.Get(); }
    const plat::Ref<PhaseEndSignal>& End() const { return end.Get(); }
    const plat::Ref<PhaseYieldSignal>& Yield() const { return yield.Get(); }
    const plat::Ref<PhaseResumeSignal>& Resume() const { return resume.Get(); }

    // The switcher's one entry: the lifecycle step of a phase, with its own signal and per-type listeners.
    void Dispatch(const plat::Ref<IPhase>& phase, PhaseLifecycle lifecycleStep,
                  const ::Harrowdel::Resume& resumeCall = {}, const plat::Ref<IPhase>& yieldPhase = {});

    // Calls back at every start (end) of a phase that is a P; with once, only at the first.
    template <class P, class O, class M>
    void OnStart(O* owner, M&& method, bool once = false) {
        ListOf<P>(onStarts_).push_back(
            PhaseAction{plat::Callback<plat::Ref<IPhase>>(owner, std::forward<M>(method)), once});
    }
    template <class P, class P2, class O, class M>
    void OnStart(O* owner, M method, bool once = false) {
        OnStart<P>(owner, method, once);
        OnStart<P2>(owner, method, once);
    }
    template <class P, class O, class M>
    void OnEnd(O* owner, M&& method, bool once = false) {
        ListOf<P>(onEnds_).push_back(
            PhaseAction{plat::Callback<plat::Ref<IPhase>>(owner, std::forward<M>(method)), once});
    }
    // Removes the first registration of the callback for P (and P2).
    template <class P, class O, class M>
    void EndOnStart(O* owner, const M& method) {
        RemoveFrom(onStarts_, typeid(P), plat::detail::MakeKey(owner, method));
    }
    template <class P, class P2, class O, class M>
    void EndOnStart(O* owner, const M& method) {
        EndOnStart<P>(owner, method);
        EndOnStart<P2>(owner, method);
    }
    template <class P, class O, class M>
    void EndOnEnd(O* owner, const M& method) {
        RemoveFrom(onEnds_, typeid(P), plat::detail::MakeKey(owner, method));
    }

    bool IsBefore(const plat::Ref<IPhase>& phase, std::type_index other) {
        return executionOrder->IsBefore(phase, other);
    }
    bool IsAfter(const plat::Ref<IPhase>& phase, std::type_index other) {
        return executionOrder->IsAfter(phase, other);
    }
    template <class I>
    bool IsBefore(const plat::Ref<IPhase>& phase) {
        return executionOrder->template IsBefore<I>(phase);
    }

  private:
    // The listeners of one key type, in the order the keys were first registered.
    struct TypeList {
        std::type_index type;
        std::function<bool(const IPhase&)> matches;
        std::vector<PhaseAction> actions;
    };

    template <class P>
    std::vector<PhaseAction>& ListOf(std::vector<TypeList>& lists) {
        for (auto& list : lists)
            if (list.type == std::type_index(typeid(P))) return list.actions;
        lists.push_back(
            TypeList{typeid(P), [](const IPhase& phase) { return dynamic_cast<const P*>(&phase) != nullptr; }, {}});
        return lists.back().actions;
    }
    static void RemoveFrom(std::vector<TypeList>& lists, std::type_index type, const plat::CallbackKey& key);
    void Invoke(const plat::Ref<IPhase>& phase, std::vector<TypeList>& lists);

    std::vector<TypeList> onEnds_;
    std::vector<TypeList> onStarts_;
};

// Opens the level's end dialog.
class LevelEndSignals : public plat::Object {
  public:
    plat::Inject<ILevelWinDialog> win;
    plat::Inject<ILevelFailDialog> fail;
    plat::InjectOptional<Debugging::IEndOfLevelIssueTracker> endOfLevelIssueTracker;

    // Records the last step of a level end, then opens the win or the fail dialog.
    virtual void Dispatch(bool won, bool autoClose);
};

}  // namespace Harrowdel
