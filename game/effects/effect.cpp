/*
 * Turns the Play overloads into one call of Effect::Start, which asks the installed provider for a
 * player, wraps it in an Effector and starts it. The provider sits in one static slot that begins
 * empty, so SetPlayerProvider has to run before the first play or Start throws. Overloads without
 * a speed play at 1, those without a delay at 0.
 */
#include "game/effects/effect.h"

#include "game/effects/effect_player.h"
#include "game/effects/effect_provider.h"
#include "game/effects/effector.h"

namespace Harrowdel {

PLAT_REGISTER(EffectInline, void);
PLAT_REGISTER(Effect, void);

namespace {
plat::Ref<IEffectExecutorProvider>& ProviderSlot() {
    static plat::Ref<IEffectExecutorProvider> provider;
    return provider;
}
}  // namespace

plat::Ref<IEffector> IEffect::Play(float speed, const GameObjectRef& obj) {
    return Effect::Start(Self(), speed, 0.0f, GameObjects{obj});
}

plat::Ref<IEffector> IEffect::Play(float speed, float delay, const GameObjectRef& obj) {
    return Effect::Start(Self(), speed, delay, GameObjects{obj});
}

plat::Ref<IEffector> IEffect::Play(const GameObjectRef& obj) {
    return Effect::Start(Self(), 1.0f, 0.0f, GameObjects{obj});
}

plat::Ref<IEffector> IEffect::Play() {
    return Effect::Start(Self(), 1.0f, 0.0f, GameObjects{});
}

plat::Ref<IEffector> IEffect::Play(const GameObjects& objects) {
    return Effect::Start(Self(), 1.0f, 0.0f, objects);
}

float Effect::GetDuration(float speed) {
    plat::Ref<IEffect> embedded = Embedded();
    // An asset with no settings lasts 0 seconds. ComboEffect must keep its own override: its
    // Embedded is itself, so this call would recurse without end.
    return embedded ? embedded->GetDuration(speed) : 0.0f;
}

const plat::Ref<IEffectExecutorProvider>& Effect::PlayerProvider() {
    return ProviderSlot();
}

void Effect::SetPlayerProvider(plat::Ref<IEffectExecutorProvider> provider) {
    // The copy keeps the old provider alive through StopAll, which runs while the slot still holds
    // it. Setting the same provider again stops nothing.
    plat::Ref<IEffectExecutorProvider> previous = ProviderSlot();
    if (previous && !(previous == provider)) previous->StopAll();
    ProviderSlot() = std::move(provider);
}

plat::Ref<IEffector> Effect::Start(const plat::Ref<IEffect>& effect, float speed, float delay,
                                   const GameObjects& objects) {
    const plat::Ref<IEffectExecutorProvider>& provider = ProviderSlot();
    if (!provider) throw std::logic_error("an effect was played before the scene installed its effect players");
    plat::Ref<ISingleEffectPlayer> player = provider->Executor(effect);
    plat::Ref<Effector> effector = plat::New<Effector>(player);
    player->Play(speed, delay, plat::Ref<IEffector>(effector), objects);
    return plat::Ref<IEffector>(effector);
}

}  // namespace Harrowdel
