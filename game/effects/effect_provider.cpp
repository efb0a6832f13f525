#include "game/effects/effect_provider.h"

#include <algorithm>

namespace Harrowdel {

EffectExecutorProvider::EffectExecutorProvider(plat::Ref<plat::InjectionBinder> injectionBinder,
                                               plat::Ref<kestrel::context::ChangingSceneSignal> changingScene)
    : injectionBinder_(std::move(injectionBinder)) {
    // The provider stays subscribed for the rest of the run; a stopped provider pools nothing.
    if (changingScene) changingScene->AddListener(this, &EffectExecutorProvider::StopAll);
    // The effect binder adds OnPreRestart to the resume controller's pre-restart callbacks.
}

plat::Ref<ISingleEffectPlayer> EffectExecutorProvider::Make(std::type_index effectType) {
    plat::Ref<plat::Object> made =
        injectionBinder_->GetInstance(typeid(ISingleEffectPlayer), plat::BindingName(effectType));
    plat::Ref<ISingleEffectPlayer> player = plat::Cast<ISingleEffectPlayer>(made);
    if (!player) throw plat::InjectionError("the player bound for an effect is not an effect player");
    return player;
}

plat::Ref<ISingleEffectPlayer> EffectExecutorProvider::Executor(const plat::Ref<IEffect>& effect) {
    if (!effect) throw std::invalid_argument("an effect player was asked for without an effect");
    IEffect& raw = *effect.Get();
    std::type_index type = typeid(raw);
    auto& pool = pools_[type];
    plat::Ref<ISingleEffectPlayer> player;
    while (!pool.empty() && !player) {
        player = pool.back();
        pool.pop_back();
    }
    if (!player) player = Make(type);
    player->SetExecutable(effect);
    player->Released().AddOnce(
        this, [this, type](const plat::Ref<ISingleEffectPlayer>& released) { OnReleased(type, released); });
    activeEffects_.push_back(player);
    return player;
}

void EffectExecutorProvider::OnReleased(std::type_index effectType, const plat::Ref<ISingleEffectPlayer>& player) {
    player->Released().RemoveAllListeners();
    std::erase(activeEffects_, player);
    if (stopped_) return;
    if (auto found = pools_.find(effectType); found != pools_.end()) found->second.push_back(player);
}

void EffectExecutorProvider::Precache(std::type_index effectType, int count) {
    auto& pool = pools_[effectType];
    for (int i = 0; i < count; ++i) pool.push_back(Make(effectType));
}

void EffectExecutorProvider::StopAll() {
    plat::Ref<EffectExecutorProvider> self(this);
    stopped_ = true;
    pools_.clear();
    // Each stop releases its player, which leaves the list; a player that stays listed after its stop (one whose
    // play never got a promise) is dropped, so the loop always ends.
    while (true) {
        auto found = std::find_if(
            activeEffects_.begin(), activeEffects_.end(),
            [](const plat::Ref<ISingleEffectPlayer>& player) { return !player.IsReadable() || !player->Parent(); });
        if (found == activeEffects_.end()) break;
        plat::Ref<ISingleEffectPlayer> player = *found;
        if (player.IsReadable()) player->Stop();
        std::erase(activeEffects_, player);
    }
    // Nested players left over belong to combos that were released already.
    activeEffects_.clear();
}

void EffectExecutorProvider::OnPreRestart() {
    StopAll();
}

int EffectExecutorProvider::FreeCount(std::type_index effectType) const {
    auto found = pools_.find(effectType);
    return found == pools_.end() ? 0 : static_cast<int>(found->second.size());
}

}  // namespace Harrowdel
