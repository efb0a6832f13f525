// Binds effect kinds to their players, for the asset type and for its inline settings alike.
#pragma once

#include "game/effects/appearance_effects.h"
#include "game/effects/effect_player.h"
#include "game/effects/effect_provider.h"
#include "game/effects/explosion_effects.h"
#include "game/effects/to_target_effects.h"
#include "game/effects/transform_effects.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel::testing {

template <class E, class I, class P>
void BindKind(plat::InjectionBinder& binder) {
    binder.Bind<ISingleEffectPlayer>(PlayerBindingName<E>()).template To<P>();
    binder.Bind<ISingleEffectPlayer>(PlayerBindingName<I>()).template To<P>();
}

// The moving, exploding and colouring kinds. They need a routine starter, the engine clock, the tween adapter, a
// tween container and a particle pool bound beside them.
inline void BindMovingKinds(plat::InjectionBinder& binder) {
    BindKind<PositionEffect, PositionEffectInline, PositionEffectInline::Player>(binder);
    BindKind<RotateEffect, RotateEffectInline, RotateEffectInline::Player>(binder);
    BindKind<ScaleEffect, ScaleEffectInline, ScaleEffectInline::Player>(binder);
    BindKind<ShakeEffect, ShakeEffectInline, ShakeEffectInline::Player>(binder);
    BindKind<TowardsEffect, TowardsEffectInline, TowardsEffectInline::Player>(binder);
    BindKind<ToTargetEffect, ToTargetEffectInline, ToTargetEffectInline::Player>(binder);
    BindKind<ToTargetArcEffect, ToTargetArcEffectInline, ToTargetArcEffectInline::Player>(binder);
    BindKind<ToTargetParticleEffect, ToTargetParticleEffectInline, ToTargetParticleEffectInline::Player>(binder);
    BindKind<InstantToTargetEffect, InstantToTargetEffectInline, InstantToTargetEffectInline::Player>(binder);
    BindKind<ExplosionForceEffect, ExplosionForceEffectInline, ExplosionForceEffectInline::Player>(binder);
    BindKind<ExplosionTweenEffect, ExplosionTweenEffectInline, ExplosionTweenEffectInline::Player>(binder);
    BindKind<ColorEffect, ColorEffectInline, ColorEffectInline::Player>(binder);
    BindKind<LightEffect, LightEffectInline, LightEffectInline::Player>(binder);
    BindKind<ParticleEffect, ParticleEffectInline, ParticleEffectInline::Player>(binder);
}

}  // namespace Harrowdel::testing
