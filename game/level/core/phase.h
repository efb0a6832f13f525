// The turn as data plus executors: every kind of phase is a designer-authored data object (a Phase) run by one
// executor per level scene (a PhaseExecutor<P>); the execution order lists the sub-phases and the main phases, and
// the phase switcher drives the endless cycle over them.
#pragma once

#include <cstdint>
#include <functional>
#include <typeindex>
#include <vector>

#include "framework/core/promise_all.h"
#include "game/data/executor.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

// Whether the level's changed time scale applies while the phase runs.
enum class PhaseTime : std::int32_t { TimeSensitive = 0, Unaffected = 1 };

// The steps a phase goes through, as the lifecycle signal carries them.
enum class PhaseLifecycle : std::int32_t { Start = 0, End = 1, Yield = 2, Resume = 3 };

// What a yielding phase hands the switcher: called once the phase may go on.
using Resume = plat::Callback<>;

// Holds a phase's own work back for its next run until the returned promise settles.
class PhaseInterceptor {
  public:
    virtual ~PhaseInterceptor() = default;
    virtual plat::Ref<plat::IPromise<>> Intercept() = 0;
};

class IPhase : public virtual IExecutable {
  public:
    // Seconds to wait before and after the phase's work; never negative.
    virtual float DelayBefore() const = 0;
    virtual float DelayAfter() const = 0;
    virtual ::Harrowdel::PhaseTime PhaseTime() const = 0;
    // Attaches an interceptor for the phase's next run.
    virtual void Add(plat::Ref<PhaseInterceptor> interceptor) = 0;
    // Settles once every attached interceptor's promise has; the interceptors are dropped once all resolved.
    virtual plat::Ref<plat::IPromise<>> Intercept() = 0;
};

// The base of every phase data asset. Subclasses add their tuning fields.
class Phase : public plat::Object, public virtual IPhase {
  public:
    float delayBefore = 0.0f;
    float delayAfter = 0.0f;
    ::Harrowdel::PhaseTime phaseTime = ::Harrowdel::PhaseTime::TimeSensitive;

    float DelayBefore() const override { return delayBefore > 0.0f ? delayBefore : 0.0f; }
    float DelayAfter() const override { return delayAfter > 0.0f ? delayAfter : 0.0f; }
    ::Harrowdel::PhaseTime PhaseTime() const override { return phaseTime; }
    void Add(plat::Ref<PhaseInterceptor> interceptor) override;
    plat::Ref<plat::IPromise<>> Intercept() override;

    std::size_t InterceptorCount() const { return interceptors_.size(); }

  private:
    std::vector<plat::Ref<PhaseInterceptor>> interceptors_;
    std::vector<plat::Ref<plat::IPromise<>>> intercepts_;
    // The combinator of the latest run; its listeners belong to that run only.
    plat::Ref<plat::IPromise<>> interceptPromise_;
};

// Runs one phase: decides whether it runs now, and performs it as a frame-stepped routine.
class IPhaseExecutor : public virtual IExecutor {
  public:
    virtual bool Intercept() = 0;
    virtual plat::Routine Start() = 0;
    virtual void OnLevelStart() = 0;
};

// The base of every phase executor; P is the phase's interface.
template <class P>
class PhaseExecutor : public AbstractExecutor<P>, public virtual IPhaseExecutor {
  public:
    const plat::Ref<P>& Phase() const { return this->TypeExecutable(); }

    bool Intercept() override { return true; }
    void OnLevelStart() override {}
    // The delay before, the phase's interceptors, its own work, the delay after.
    plat::Routine Start() final { return Run(Phase()); }

  protected:
    virtual plat::Routine DoStart(plat::Ref<P> phase) = 0;

  private:
    plat::Routine Run(plat::Ref<P> phase) {
        if (!phase) co_return;
        const float before = phase->DelayBefore();
        if (before > 0.0f) co_await plat::WaitSeconds(before);
        plat::Routine own = DoStart(phase);
        co_await phase->Intercept();
        co_await std::move(own);
        const float after = phase->DelayAfter();
        if (after > 0.0f) co_await plat::WaitSeconds(after);
    }
};

// Something that must finish before any phase or sub-phase may start.
class IPhaseStartBlocker {
  public:
    virtual ~IPhaseStartBlocker() = default;
    virtual bool Block() = 0;
};

// The level's one shared list of start blockers; blockers add themselves and remove themselves when done.
class PhaseStartBlockers : public plat::Object {
  public:
    // A blocker already listed is not added twice.
    void Add(plat::Ref<IPhaseStartBlocker> blocker);
    void Remove(const plat::Ref<IPhaseStartBlocker>& blocker);
    bool Contains(const plat::Ref<IPhaseStartBlocker>& blocker) const;
    // Whether any listed blocker that still exists blocks now.
    bool AnyBlocks() const;
    std::size_t Count() const { return blockers_.size(); }

  private:
    std::vector<plat::Ref<IPhaseStartBlocker>> blockers_;
};

// The designer's order of the turn.
class IExecutionOrder {
  public:
    virtual ~IExecutionOrder() = default;
    virtual const std::vector<plat::Ref<IPhase>>& SubPhases() = 0;
    virtual const std::vector<plat::Ref<IPhase>>& Phases() = 0;
    // The phase's index in its own list (the sub-phases when it stands there, else the main phases), or -1.
    virtual std::int32_t IndexOf(const plat::Ref<IPhase>& phase) = 0;
    // The neighbour of the phase in its own list, wrapping round; empty when the phase stands in neither list.
    virtual plat::Ref<IPhase> Next(const plat::Ref<IPhase>& phase) = 0;
    virtual plat::Ref<IPhase> Previous(const plat::Ref<IPhase>& phase) = 0;
    // The first phase that matches, sub-phases first.
    virtual plat::Ref<IPhase> FindPhase(const std::function<bool(const IPhase&)>& matches) = 0;

    // The first phase that is a T, sub-phases first; empty when the order holds none.
    template <class T>
    plat::Ref<T> GetPhase() {
        return plat::Cast<T>(FindPhase([](const IPhase& phase) { return dynamic_cast<const T*>(&phase) != nullptr; }));
    }
    // Whether the phase right after (before) this one is exactly of the given class.
    bool IsBefore(const plat::Ref<IPhase>& phase, std::type_index otherType) { return IsOf(Next(phase), otherType); }
    bool IsAfter(const plat::Ref<IPhase>& phase, std::type_index otherType) { return IsOf(Previous(phase), otherType); }
    // The same, by a phase interface (one class implements each kind's interface).
    template <class I>
    bool IsBefore(const plat::Ref<IPhase>& phase) {
        plat::Ref<IPhase> next = Next(phase);
        return next.IsReadable() && dynamic_cast<const I*>(next.Get()) != nullptr;
    }
    template <class I>
    bool IsAfter(const plat::Ref<IPhase>& phase) {
        plat::Ref<IPhase> previous = Previous(phase);
        return previous.IsReadable() && dynamic_cast<const I*>(previous.Get()) != nullptr;
    }

  private:
    static bool IsOf(const plat::Ref<IPhase>& phase, std::type_index type) {
        if (!phase.IsReadable()) return false;
        const IPhase& value = *phase.Get();
        return std::type_index(typeid(value)) == type;
    }
};

// The designer's order as a data asset: the sub-phases in run order and the main phases in cycle order. One phase
// asset may stand in the main list more than once.
class ExecutionOrder : public plat::Object, public IExecutionOrder {
  public:
    std::vector<plat::Ref<Phase>> subPhases;
    std::vector<plat::Ref<Phase>> phases;

    const std::vector<plat::Ref<IPhase>>& SubPhases() override;
    const std::vector<plat::Ref<IPhase>>& Phases() override;
    std::int32_t IndexOf(const plat::Ref<IPhase>& phase) override;
    plat::Ref<IPhase> Next(const plat::Ref<IPhase>& phase) override;
    plat::Ref<IPhase> Previous(const plat::Ref<IPhase>& phase) override;
    plat::Ref<IPhase> FindPhase(const std::function<bool(const IPhase&)>& matches) override;

  private:
    // The list the phase is compared within, or null when it stands in neither.
    const std::vector<plat::Ref<IPhase>>* CompareList(const plat::Ref<IPhase>& phase);

    std::vector<plat::Ref<IPhase>> phasesInternal_;
    std::vector<plat::Ref<IPhase>> subPhasesInternal_;
    bool built_ = false;
};

// Exists so that the switcher can be bound as an eagerly made single instance.
class IPhaseSwitcher {
  public:
    virtual ~IPhaseSwitcher() = default;
};

}  // namespace Harrowdel
