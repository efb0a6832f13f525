// Heals the player with particles that fly to the health bar and make the heal count when they arrive.
#pragma once

#include "game/level/core/healer.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/targeting.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class Healer : public plat::Object, public IHealer {
  public:
    plat::Inject<IHealthBar> healthBar;
    plat::Inject<ITargeting> targeting;
    plat::Inject<DamageSignal> damaged;

    plat::Ref<plat::IPromise<>> Heal(plat::GameObject* origin, const plat::Ref<plat::ParticleSystem>& healParticles,
                                     float maxHealthPercentage, std::function<void()> onDone) override;
    plat::Ref<IParticleAttractor> HealOccupant(const plat::Ref<IParticleAttractor>& particleAttractor,
                                               const plat::Ref<plat::ParticleSystem>& particleSystem, int healAmount,
                                               std::function<void()> onDone) override;
    int PlayerHealPending() const override { return healPending_; }

    // Applies a heal: the player's health bar takes it as negative damage.
    void Heal(int amount, const std::function<void()>& onDone);
    // Moves motes made for the board onto the effect overlay, over a grid position, as large as they look there.
    void PlaceOnOverlay(plat::ParticleSystem& particles, glm::vec3 positionOnGrid) const;

  private:
    int healPending_ = 0;
};

}  // namespace Harrowdel
