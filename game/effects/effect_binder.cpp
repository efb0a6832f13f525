/*
 * Wires the effect players into a scene's injection bindings: each effect kind gets an
 * ISingleEffectPlayer binding under the names of its types, so the player follows from the type of
 * the effect. Install has two modes, a cross-context pass that binds just the tween library and a
 * scene pass that does the rest. The scene pass has to create effectExecutorProvider before the
 * first BindEffect, which precaches through it, and ends by handing that provider to Effect, where
 * every play starts.
 */
#include "game/effects/effect_binder.h"

#include <fmt/format.h>

#include "framework/backend/network/game_server.h"
#include "framework/core/coroutine_starter.h"
#include "framework/util/tween_lib.h"
#include "game/effects/camera_effects.h"
#include "game/effects/combo_effect.h"
#include "game/effects/effect_component.h"
#include "game/effects/effect_target.h"
#include "game/effects/order_effects.h"
#include "game/effects/shadow_effects.h"
#include "game/effects/sound_effects.h"
#include "game/effects/state_effects.h"
#include "game/effects/targeting_effect.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

namespace {
// Passed to Precache for each kind bound through BindEffect. The component, combo and targeting
// players are bound directly in Install and are not precached.
constexpr int kPrecached = 3;

// Kinds built elsewhere are found by the names of their types: "ColorEffect", "ColorEffectInline" and the player
// "Harrowdel::ColorEffectInline::Player".
std::string PlayerOf(std::string_view inlineType) {
    return fmt::format("Harrowdel::{}::Player", inlineType);
}
}  // namespace

// Binds one player type under two names, the asset's and the inline settings', so a kind plays the
// same way from either form. Precaching is asked for under the asset type alone. The types are
// checked at compile time, whereas the overload below looks them up at run time.
template <class E, class I, class P>
void EffectBinder::BindEffect() {
    plat::InjectionBinder& binder = gameContext->Injection();
    binder.Bind<ISingleEffectPlayer>(PlayerBindingName<E>()).template To<P>();
    binder.Bind<ISingleEffectPlayer>(PlayerBindingName<I>()).template To<P>();
    effectExecutorProvider->Precache(typeid(E), kPrecached);
}

void EffectBinder::BindEffect(std::string_view asset, std::string_view inlineType, std::string_view player) {
    const plat::TypeInfo* e = plat::TypeRegistry::Find(asset);
    const plat::TypeInfo* i = plat::TypeRegistry::Find(inlineType);
    const plat::TypeInfo* p = plat::TypeRegistry::Find(player);
    // All three types must be registered, and the player creatable, before anything is bound, so a
    // kind is never left half bound. A missing kind costs a warning and Install carries on with
    // the next one.
    if (!e || !i || !p || !p->CanCreate()) {
        plat::Log(plat::LogLevel::Warning, "[EffectBinder] the effect kind {} is not built in; its effects cannot play",
                  asset);
        return;
    }
    plat::InjectionBinder& binder = gameContext->Injection();
    binder.Bind(typeid(ISingleEffectPlayer), plat::BindingName(e->Type())).To(*p);
    binder.Bind(typeid(ISingleEffectPlayer), plat::BindingName(i->Type())).To(*p);
    effectExecutorProvider->Precache(e->Type(), kPrecached);
}

void EffectBinder::BindHolder(std::string_view name, std::string_view keyType) {
    auto binding = gameContext->BindGameObjectFromHierarchy(name, true);
    // With no binding for the holder there is nothing to name, and Install continues without it.
    if (!binding) return;
    const plat::TypeInfo* key = plat::TypeRegistry::Find(keyType);
    // A kind not built in has no key type; its holder is still made, and bound under its name.
    binding->ToName(key ? plat::BindingName(key->Type()) : plat::BindingName(std::string(name)));
}

void EffectBinder::Install(bool crossContext) {
    plat::InjectionBinder& binder = gameContext->Injection();
    // This pass returns before effectExecutorProvider is created, so it neither binds players nor
    // replaces the provider that Effect currently plays through.
    if (crossContext) {
        binder.Bind<kestrel::util::ITweenLib>().To<kestrel::util::TweenLibImpl>().ToSingleton().CrossContext();
        return;
    }

    BindHolder(ParticleHolder, "ParticleEffect");
    BindHolder(LineHolder, "LineRenderer");
    BindHolder(TargeterHolder, "TargetingEffect");

    plat::Ref<kestrel::context::ChangingSceneSignal> changingScene =
        binder.TryGetInstance<kestrel::context::ChangingSceneSignal>();
    effectExecutorProvider =
        plat::New<EffectExecutorProvider>(plat::Ref<plat::InjectionBinder>(&binder), changingScene);
    // Every effect of the scene stops before a restart of the application; a context without the resume
    // controller has no restart to wait for.
    if (auto resume = binder.TryGetInstance<IAppResumeController>())
        resume->PreRestart().AddListener(effectExecutorProvider.Get(), &EffectExecutorProvider::OnPreRestart);
    // Binds the existing object rather than a type, so players that inject the provider, as the
    // combo player does for its nested effects, share the one that Effect::Start uses.
    binder.Bind<IEffectExecutorProvider>().ToValue(plat::Ref<IEffectExecutorProvider>(effectExecutorProvider));

    binder.Bind<ITweenContainer>().To<TweenContainer>();

    // Components and combo assets share one player, since it needs just the timeline that
    // IComboEffect::Playable gives. These kinds have no separate inline settings type to bind; a
    // combo asset, for one, answers itself as its embedded effect.
    binder.Bind<ISingleEffectPlayer>(PlayerBindingName<EffectComponent>()).To<ComboEffect::Player<IComboEffect>>();
    binder.Bind<ISingleEffectPlayer>(PlayerBindingName<ComboEffect>()).To<ComboEffect::Player<IComboEffect>>();
    binder.Bind<ISingleEffectPlayer>(PlayerBindingName<TargetingEffect>()).To<TargetingEffect::Player>();

    BindEffect<CameraShakeEffect, CameraShakeEffectInline, CameraShakeEffectInline::Player>();
    BindEffect<CameraTintEffect, CameraTintEffectInline, CameraTintEffectInline::Player>();
    BindEffect("ColorEffect", "ColorEffectInline", PlayerOf("ColorEffectInline"));
    BindEffect<ActivateEffect, ActivateEffectInline, ActivateEffectInline::Player>();
    BindEffect<DestroyEffect, DestroyEffectInline, DestroyEffectInline::Player>();
    BindEffect<DetachEffect, DetachEffectInline, DetachEffectInline::Player>();
    BindEffect<EventEffect, EventEffectInline, EventEffectInline::Player>();
    BindEffect("ExplosionForceEffect", "ExplosionForceEffectInline", PlayerOf("ExplosionForceEffectInline"));
    BindEffect("ExplosionTweenEffect", "ExplosionTweenEffectInline", PlayerOf("ExplosionTweenEffectInline"));
    BindEffect("InstantToTargetEffect", "InstantToTargetEffectInline", PlayerOf("InstantToTargetEffectInline"));
    BindEffect("LightEffect", "LightEffectInline", PlayerOf("LightEffectInline"));
    BindEffect("ParticleEffect", "ParticleEffectInline", PlayerOf("ParticleEffectInline"));
    BindEffect("PositionEffect", "PositionEffectInline", PlayerOf("PositionEffectInline"));
    BindEffect("RotateEffect", "RotateEffectInline", PlayerOf("RotateEffectInline"));
    BindEffect("ScaleEffect", "ScaleEffectInline", PlayerOf("ScaleEffectInline"));
    BindEffect<ShadowHideEffect, ShadowHideEffectInline, ShadowHideEffectInline::Player>();
    BindEffect("ShakeEffect", "ShakeEffectInline", PlayerOf("ShakeEffectInline"));
    BindEffect<SortingLayerEffect, SortingLayerEffectInline, SortingLayerEffectInline::Player>();
    BindEffect<SoundEffect, SoundEffectInline, SoundEffectInline::Player>();
    BindEffect("ToTargetEffect", "ToTargetEffectInline", PlayerOf("ToTargetEffectInline"));
    BindEffect("ToTargetParticleEffect", "ToTargetParticleEffectInline", PlayerOf("ToTargetParticleEffectInline"));
    BindEffect("TowardsEffect", "TowardsEffectInline", PlayerOf("TowardsEffectInline"));
    BindEffect<TimeEffect, TimeEffectInline, TimeEffectInline::Player>();
    BindEffect("ToTargetArcEffect", "ToTargetArcEffectInline", PlayerOf("ToTargetArcEffectInline"));
    BindEffect<SiblingIndexEffect, SiblingIndexEffectInline, SiblingIndexEffectInline::Player>();
    BindEffect<EngineEventEffect, EngineEventEffectInline, EngineEventEffectInline::Player>();
    BindEffect("ToTargetLineEffect", "ToTargetLineEffectInline", PlayerOf("ToTargetLineEffectInline"));
    // This kind has its own asset and settings types but plays through the camera shake player, so
    // a change to that player affects both kinds.
    BindEffect<ModifiableCameraShakeEffect, ModifiableCameraShakeEffectInline, CameraShakeEffectInline::Player>();

    // Comes last so that no play reaches the new provider before its players are bound. The call
    // also stops every effect of the provider it replaces; until then, plays still go to that one.
    Effect::SetPlayerProvider(plat::Ref<IEffectExecutorProvider>(effectExecutorProvider));
}

}  // namespace Harrowdel
