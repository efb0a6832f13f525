// Installs the effects into a context: the root gets the tween adapter; each scene gets its own pool of players,
// the holder objects of pooled particles, lines and targeters, and the binding of every effect kind to its player.
//
//     effects_ = std::make_unique<EffectBinder>(*this);   // in the scene context's constructor
//     effects_->Install(false);                           // while it maps its bindings
#pragma once

#include <string_view>

#include "framework/core/game_context.h"
#include "game/effects/effect_provider.h"

namespace Harrowdel {

class EffectBinder {
  public:
    explicit EffectBinder(kestrel::context::GameContext& context) : gameContext(&context) {}

    // crossContext: the root context, which binds only the tween adapter.
    void Install(bool crossContext);
    const plat::Ref<EffectExecutorProvider>& Provider() const { return effectExecutorProvider; }

    // The scene objects below the context's view under which pooled things wait.
    static constexpr std::string_view ParticleHolder = "~ParticleEffectPool";
    static constexpr std::string_view LineHolder = "~LineRenderers";
    static constexpr std::string_view TargeterHolder = "~TargeterPool";

  private:
    // Binds the asset type E and the inline type I to the player P, and pools three players for E.
    template <class E, class I, class P>
    void BindEffect();
    // The same for a kind known by the registered names of its three types; a kind not built in is logged.
    void BindEffect(std::string_view asset, std::string_view inlineType, std::string_view player);
    void BindHolder(std::string_view name, std::string_view keyType);

    kestrel::context::GameContext* gameContext;
    plat::Ref<EffectExecutorProvider> effectExecutorProvider;
};

}  // namespace Harrowdel
