// The player's health and shields in a level. The health bar is game state, not only display: the battle code changes
// health and shields through it and reads them back. Damage and healing arrive as one signed amount (positive
// damages, zero or negative heals); shields take a hit first and health may fall below 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/highlightable.h"
#include "framework/engine/particle_helpers.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/callback.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

// Shown on the bar while shields that a skill added last: a copy of its object with a looping sound, and a failure
// sound when the shields are broken.
class HealthBarDecorator {
  public:
    HealthBarDecorator(plat::Ref<plat::GameObject> objectTemplate, plat::AudioClipPtr sustainClip,
                       plat::AudioClipPtr failureClip)
        : template_(std::move(objectTemplate)),
          sustainClip_(std::move(sustainClip)),
          failureClip_(std::move(failureClip)) {}

    // Clones the template under the parent with an identity pose and starts the looping sound.
    HealthBarDecorator& Start(plat::Transform& parent, kestrel::audio::IAudioPlayer& audioPlayer);
    // Plays the failure sound when asked, destroys the copy and stops the loop; a second call does nothing.
    void Stop(bool failure, kestrel::audio::IAudioPlayer& audioPlayer);
    const plat::Ref<plat::GameObject>& Instance() const { return instance_; }

  private:
    plat::Ref<plat::GameObject> template_;
    plat::AudioClipPtr sustainClip_;
    plat::AudioClipPtr failureClip_;
    plat::Ref<plat::GameObject> instance_;
    kestrel::audio::SoundHandle soundHandle_;
};

// Raised on every health change made through Modify: (health after, health after - health before).
using HealthModifiedEvent = plat::Event<int, int>;

class IHealthBar : public virtual IHighlightable {
  public:
    // Health still shown by the trailing damage bar above the real health: positive after damage until UpdateHealth.
    virtual int PendingDamage() const = 0;
    virtual int Max() const = 0;
    // Sets the maximum, the health and the trailing health to the value.
    virtual void SetMax(int value) = 0;
    virtual int NumShields() const = 0;
    virtual void AddShields(int shields, bool showParticles, std::shared_ptr<HealthBarDecorator> magicObject) = 0;
    virtual void AddShields(int shields, bool showParticles) = 0;
    virtual int Health() const = 0;
    // Removes every shield point with a fade-out and stops the decorators, with their failure sound when damaged.
    virtual void ResetShields(bool damaged) = 0;
    // Lets the trailing damage bar catch up with the health.
    virtual void UpdateHealth() = 0;
    // Points the targeter's effect target at the bar's "Target" child, seen from the dice camera.
    virtual void TargetFromDice(kestrel::engine::IComponent& targeter) = 0;
    virtual void TargetShieldFromDice(kestrel::engine::IComponent& targeter) = 0;
    // Points the effect target on the object (added when missing) at the bar's "Target", seen from the grid camera.
    virtual void TargetFromGrid(plat::GameObject& gameObject) = 0;
    virtual plat::Ref<IParticleAttractor> ParticleAttractor() = 0;
    // Applies a hit (positive) or a heal (zero or negative) at once and returns the health lost, shields not
    // counted; only the animations come later.
    virtual int Modify(int modification) = 0;
    virtual HealthModifiedEvent& HealthModified() = 0;
    // True while a bar or shield modification runs or one waits in the queue.
    virtual bool Block() const = 0;
};

}  // namespace Harrowdel
