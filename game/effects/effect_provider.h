// The pool of effect players of one scene, per effect runtime type, and the interface the effects play through.
#pragma once

#include <map>
#include <typeindex>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

class IEffectExecutorProvider {
  public:
    virtual ~IEffectExecutorProvider() = default;
    // A player for the effect's runtime type with its executable set; pooled players are reused.
    virtual plat::Ref<ISingleEffectPlayer> Executor(const plat::Ref<IEffect>& effect) = 0;
    // Makes count players for effects of the given type and pools them.
    virtual void Precache(std::type_index effectType, int count) = 0;
    template <class T>
    void Precache(int count) {
        Precache(typeid(T), count);
    }
    // Stops every running effect; afterwards nothing released is pooled again.
    virtual void StopAll() = 0;
};

// The binding key of the player of an effect type: ISingleEffectPlayer named by the effect class.
template <class Effect>
plat::BindingName PlayerBindingName() {
    return plat::BindingName::Of<Effect>();
}

class EffectExecutorProvider : public plat::Object, public IEffectExecutorProvider {
  public:
    EffectExecutorProvider(plat::Ref<plat::InjectionBinder> injectionBinder,
                           plat::Ref<kestrel::context::ChangingSceneSignal> changingScene);

    plat::Ref<ISingleEffectPlayer> Executor(const plat::Ref<IEffect>& effect) override;
    void Precache(std::type_index effectType, int count) override;
    void StopAll() override;
    // Runs before a forced restart of the application.
    void OnPreRestart();

    // For checks: players handed out and not yet released, and free players per effect type.
    const std::vector<plat::Ref<ISingleEffectPlayer>>& ActiveEffects() const { return activeEffects_; }
    int FreeCount(std::type_index effectType) const;
    bool Stopped() const { return stopped_; }

  private:
    plat::Ref<ISingleEffectPlayer> Make(std::type_index effectType);
    void OnReleased(std::type_index effectType, const plat::Ref<ISingleEffectPlayer>& player);

    plat::Ref<plat::InjectionBinder> injectionBinder_;
    std::vector<plat::Ref<ISingleEffectPlayer>> activeEffects_;
    // Free players per effect runtime type; this provider lives as long as its scene.
    std::map<std::type_index, std::vector<plat::Ref<ISingleEffectPlayer>>> pools_;
    bool stopped_ = false;
};

}  // namespace Harrowdel
