/*
 * Turns a heal into particles that fly to a target and take effect on arrival. Heal for the player
 * works out the amount, counts it as pending, places the motes on the effect overlay and lets the
 * health bar's attractor pull them in; when they arrive, the amount goes out through the damage
 * signal. HealOccupant only runs the flight towards an occupant's attractor and leaves the healing
 * itself to the onDone callback.
 */
#include "game/level/board/healer.h"

#include <algorithm>
#include <cmath>

#include "game/effects/effect_target.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace Harrowdel {

namespace {

// The overlay's canvas point under a grid position, seen on screen.
glm::vec2 CanvasPoint(const ITargeting& targeting, const plat::Canvas* canvas, glm::vec3 positionOnGrid) {
    glm::vec2 screen = targeting.GridToScreen(positionOnGrid);
    return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

}  // namespace

void Healer::PlaceOnOverlay(plat::ParticleSystem& particles, glm::vec3 positionOnGrid) const {
    plat::GameObject& overlay = targeting->EffectOverlay()->GameObject();
    const plat::Canvas* canvas = plat::Canvas::Of(overlay);
    // The motes are made in board units; on the overlay they are drawn as large as they would look on the board,
    // and they fly in the overlay's own space, where the health bar pulls them in.
    const glm::vec2 at = CanvasPoint(*targeting, canvas, positionOnGrid);
    // Measures how long one board unit is on the canvas by projecting two points one unit apart.
    // If they land at x = 100 and x = 148, the scale is 48.
    const float scale = glm::length(CanvasPoint(*targeting, canvas, positionOnGrid + glm::vec3(1.0f, 0.0f, 0.0f)) - at);
    plat::Transform& transform = particles.GameObject().Transform();
    transform.SetParent(&overlay.Transform(), false);
    transform.SetPosition(glm::vec3(at, 0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(scale));
    // The switch to World also marks the motes as converted: a second call finds World and does
    // not multiply size and speed again. With scale 48, a start size of 0.5 becomes 24.
    if (particles.simulationSpace == plat::SimulationSpace::Local) {
        particles.simulationSpace = plat::SimulationSpace::World;
        particles.startSize = plat::FloatRange(particles.startSize.min * scale, particles.startSize.max * scale);
        particles.startSpeed = plat::FloatRange(particles.startSpeed.min * scale, particles.startSpeed.max * scale);
    }
}

plat::Ref<plat::IPromise<>> Healer::Heal(plat::GameObject* origin, const plat::Ref<plat::ParticleSystem>& healParticles,
                                         float maxHealthPercentage, std::function<void()> onDone) {
    // The percentage is a fraction of the maximum, 0.25 for a quarter. The result is rounded up:
    // 0.25 of 130 is 32.5 and heals 33.
    const float share = static_cast<float>(healthBar->Max()) * maxHealthPercentage;
    const int amount = static_cast<int>(std::ceil(share));
    // Counted from now until the motes arrive, so PlayerHealPending() includes health still in
    // flight. Heal(amount, onDone) takes it back on either path.
    healPending_ += amount;
    auto promise = plat::MakePromise<>();
    plat::Ref<IParticleAttractor> attractor = healthBar ? healthBar->ParticleAttractor() : nullptr;
    // With nothing to show or nowhere to fly, the heal takes effect at once, and the promise is
    // already resolved on return.
    if (!healParticles || !origin || !attractor) {
        Heal(amount, onDone);
        promise->Resolve();
        return promise;
    }
    PlaceOnOverlay(*healParticles, origin->Transform().Position());
    // One mote for each point of health.
    healParticles->Emit(amount);
    attractor->Attract(healParticles)->Then(this, [this, amount, onDone, promise] {
        Heal(amount, onDone);
        promise->Resolve();
    });
    return promise;
}

// Expects the amount to have been added to healPending_ beforehand. It is taken off before the
// signal goes out, so listeners that read the pending heal no longer see this one, and onDone runs
// after them.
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
    // Moves the motes from the attractor's origin to its own target point, if it has one, so this
    // must follow the local reset above.
    if (plat::Ref<EffectTarget> target = attractorObject.GetComponent<EffectTarget>(); target)
        particles.SetPosition(target->TargetPosition());
    // The count is for show and never below 20: a heal of 5 emits 20 motes, one of 35 emits 35.
    particleSystem->Emit(std::max(healAmount, 20));
    // Held by the callback so that the attractor's object can be destroyed once the motes are in,
    // and before onDone runs.
    plat::Ref<plat::GameObject> keep(&attractorObject);
    particleAttractor->Attract(particleSystem)->Then(this, [keep, onDone] {
        if (keep) keep->Destroy();
        if (onDone) onDone();
    });
    return particleAttractor;
}

}  // namespace Harrowdel
