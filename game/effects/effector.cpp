/*
 * Receives the steps of a play, passes them to callbacks and hooks, and records them so that later
 * registrations can be replayed. OnEffect is the way in: ForEach actions run first, then matching
 * hooks, and the step is recorded last. Attach ties the handle's own promise to the play's. Detach
 * gives up the player, after which Stop does nothing, while the record and the hooks remain
 * usable.
 */
#include "game/effects/effector.h"

#include <algorithm>

#include "game/effects/effect_player.h"

namespace Harrowdel {

// Only a run that happened uses up the limit: a once-only object action whose first step has a
// destroyed object still runs on the next live one.
bool RepeatAction::Invoke(const plat::Ref<IEffector>& effector, const GameObjectRef& object) {
    if (!CanInvoke()) return false;
    bool ran = false;
    if (!action.IsEmpty()) {
        ran = action.Invoke();
    } else if (!effectorAction.IsEmpty()) {
        ran = effector && effectorAction.Invoke(effector);
    } else if (!effectorGameObjectAction.IsEmpty()) {
        // Absent includes an object that has been destroyed.
        ran = effector && object && effectorGameObjectAction.Invoke(effector, object);
    }
    if (ran) ++invokes;
    return ran;
}

Effector::Effector(plat::Ref<ISingleEffectPlayer> player)
    : player_(std::move(player)), promise_(plat::MakePromise<>()) {}

IEffector& Effector::ForEach(plat::Callback<const plat::Ref<IEffect>&, EffectLifecycle, const GameObjectRef&> action) {
    // A copy of the recorded steps: the action may report further steps.
    std::vector<EffectStep> recorded = onEffects_;
    for (const auto& step : recorded) action.Invoke(step.Effect(), step.Lifecycle(), step.GameObject());
    doActions_.push_back(std::move(action));
    return *this;
}

void Effector::Stop() {
    if (detached_) return;
    // The local reference stays set even if stopping leads to Detach, which resets player_.
    if (plat::Ref<ISingleEffectPlayer> player = player_; player.IsReadable()) player->Stop();
}

bool Effector::Playing() const {
    bool started = false;
    for (const auto& step : onEffects_) {
        if (step.Lifecycle() == EffectLifecycle::End) return false;
        if (step.Lifecycle() == EffectLifecycle::Start) started = true;
    }
    return started;
}

void Effector::OnEffect(const plat::Ref<IEffect>& effect, EffectLifecycle lifecycle,
                        const GameObjectRef& effectObject) {
    // Keeps the handle alive should an action drop the last other reference to it. The lists are
    // copied for a similar reason: actions may register more while they are being walked.
    plat::Ref<Effector> keep(this);
    auto doActions = doActions_;
    for (auto& action : doActions) action.Invoke(effect, lifecycle, effectObject);

    // Hooks in the order their effect types were first registered; each hook tests the type itself.
    std::vector<std::shared_ptr<IWhenEffect>> hooks;
    for (const auto& entry : whens_)
        for (const auto& hook : entry.second) hooks.push_back(hook);
    EffectStep step(effect, lifecycle, effectObject);
    for (const auto& hook : hooks)
        if (hook->Intercept(step)) hook->Do(step);
    // Recording comes after the hooks on purpose. An action added to a running hook is reached by
    // that hook's index loop; were the step already recorded, the replay in AddAction would run it
    // a second time.
    onEffects_.push_back(std::move(step));
}

void Effector::Attach(const plat::Ref<IEffect>& effect, const plat::Ref<plat::Promise<>>& playPromise) {
    effect_ = effect;
    playPromise_ = playPromise;
    plat::Ref<plat::Promise<>> own = promise_;
    playPromise->Then(this, [own] { own->Resolve(); });
    playPromise->Fail(this, [own](const plat::Error& error) { own->ReportFail(error); });
}

// effect_ is kept, so completion hooks added after the release still recognise the played effect
// in the record.
void Effector::Detach() {
    detached_ = true;
    player_.Reset();
}

bool Effector::WhenEffect::Intercept(const EffectStep& step) {
    // The filter dereferences the effect, so this test has to come first; replay thereby skips
    // steps whose effect is no longer readable.
    if (!step.Effect().IsReadable()) return false;
    if (!lifecycle.empty() && std::find(lifecycle.begin(), lifecycle.end(), step.Lifecycle()) == lifecycle.end())
        return false;
    return !whenFilter || whenFilter(*step.Effect());
}

void Effector::WhenEffect::Do(const EffectStep& step) {
    plat::Ref<IEffector> self(effector);
    // Index loop: an action may add further actions to this hook.
    for (std::size_t i = 0; i < actions.size(); ++i) actions[i].Invoke(self, step.GameObject());
    DoIntercept(step);
}

std::vector<EffectStep> Effector::WhenEffect::Intercepted() {
    std::vector<EffectStep> result;
    for (const auto& step : effector->onEffects_)
        if (Intercept(step)) result.push_back(step);
    return result;
}

void Effector::WhenEffect::AddAction(RepeatAction action) {
    plat::Ref<IEffector> self(effector);
    // Replay uses the same object that is then stored, so its run count carries over. With a limit
    // of 1 and three recorded matches, the first runs, the other two are refused, and the stored
    // action is already spent.
    for (const auto& step : Intercepted()) action.Invoke(self, step.GameObject());
    actions.push_back(std::move(action));
}

IWhenEffect& Effector::WhenFor(std::type_index type, TypeFilter filter, Lifecycles lifecycles) {
    auto hook = std::make_shared<WhenEffect>(*this, std::move(filter), std::move(lifecycles));
    // Taken before the move empties the pointer; it stays valid because whens_ shares ownership of
    // the hook.
    IWhenEffect& result = *hook;
    AddHook(type, std::move(hook));
    return result;
}

void Effector::AddHook(std::type_index type, std::shared_ptr<IWhenEffect> hook) {
    for (auto& [key, list] : whens_) {
        if (key == type) {
            list.push_back(std::move(hook));
            return;
        }
    }
    whens_.emplace_back(type, std::vector<std::shared_ptr<IWhenEffect>>{std::move(hook)});
}

Effector::TypeFilter Effector::CompletionFilter() {
    return [this](IEffect& effect) { return IsPlayedEffect(effect); };
}

IWhenEffect& Effector::CompletionHook() {
    return WhenFor(typeid(IEffect), CompletionFilter(), {EffectLifecycle::End, EffectLifecycle::Cancel});
}

bool Effector::IsPlayedEffect(const IEffect& effect) const {
    // Compares identity, not type, so a nested effect of the same class does not match. Until
    // Attach has set effect_, the player's current effect stands in.
    plat::Ref<IEffect> played = effect_;
    if (played.IsEmpty() && !detached_ && player_.IsReadable()) played = player_->Executable();
    return played.Peek() == &effect;
}

void Effector::OnDestroyed() {
    // Hooks refer back to this handle; dropping them ends that cycle.
    whens_.clear();
    doActions_.clear();
}

}  // namespace Harrowdel
