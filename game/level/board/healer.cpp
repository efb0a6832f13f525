#include "game/level/board/healer.h"

#include <algorithm>
#include <cmath>

#include "game/effects/effect_target.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

plat::Ref<plat::IPromise<>> Healer::Heal(plat::GameObject* origin, const plat::Ref<plat::ParticleSystem>& healParticles,
                                         float maxHealthPercentage, std::function<void()> onDone) {
    const float share = static_cast<float>(healthBar->Max()) * maxHealthPercentage;
    const int amount = static_cast<int>(std::ceil(share));
    healPending_ += amount;
    auto promise = plat::MakePromise<>();
    plat::Ref<IParticleAttractor> attractor = healthBar ? healthBar->ParticleAttractor() : nullptr;
    if (!healParticles || !origin || !attractor) {
        Heal(amount, onDone);
        promise->Resolve();
        return promise;
    }
    const glm::vec3 p = targeting->GridToHud(origin->Transform().Position());
    plat::Transform& particles = healParticles->GameObject().Transform();
    particles.SetParent(&targeting->EffectOverlay()->GameObject().Transform(), true);
    particles.SetPosition(glm::vec3(p.x, p.y, 0.0f));
    healParticles->Emit(amount);
    attractor->Attract(healParticles)->Then(this, [this, amount, onDone, promise] {
        Heal(amount, onDone);
        promise->Resolve();
    });
    return promise;
}

void Healer::Heal(int amount, const std::function<void()>& onDone) {
    healPending_ -= amount;
    damaged->Dispatch(-amount, plat::Ref<ITileOccupantView>(), false);
    if (onDone) onDone();
}

plat::Ref<IParticleAttractor> Healer::HealOccupant(const plat::Ref<IParticleAttractor>& particleAttractor,
                                                   const plat::Ref<plat::ParticleSystem>& particleSystem,
                                                   int healAmount, std::function<void()> onDone) {
    auto* attractor = dynamic_cast<plat::Component*>(particleAttractor.Peek());
    if (!attractor || !particleSystem) {
        if (onDone) onDone();
        return particleAttractor;
    }
    plat::GameObject& attractorObject = attractor->GameObject();
    healthBar->TargetFromGrid(attractorObject);
    plat::Transform& particles = particleSystem->GameObject().Transform();
    particles.SetParent(&attractorObject.Transform(), false);
    particles.SetLocalPosition(glm::vec3(0.0f));
    particles.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    particles.SetLocalScale(glm::vec3(1.0f));
    if (plat::Ref<EffectTarget> target = attractorObject.GetComponent<EffectTarget>(); target)
        particles.SetPosition(target->TargetPosition());
    particleSystem->Emit(std::max(healAmount, 20));
    plat::Ref<plat::GameObject> keep(&attractorObject);
    particleAttractor->Attract(particleSystem)->Then(this, [keep, onDone] {
        if (keep) keep->Destroy();
        if (onDone) onDone();
    });
    return particleAttractor;
}

}  // namespace Harrowdel
