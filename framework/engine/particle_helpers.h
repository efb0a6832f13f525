// Knowing when the particle systems below an object have died out, and removing spent particle objects.
#pragma once

#include <functional>
#include <vector>

#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"

namespace Harrowdel {

class ParticleSystemState : public plat::Component {
  public:
    using OnStopped = std::function<void()>;

    // Stops every system below the object, each by itself; clearing calls the listeners at once.
    void Stop(plat::StopBehavior behavior, OnStopped onStopped = nullptr);
    // Called at once when nothing is alive, else in the first frame in which nothing is.
    void AddStopListener(OnStopped onStopped);
    // False while the object is inactive in the hierarchy.
    bool HasAnyParticlesAlive();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Collect();
    void Trigger();

    std::vector<plat::Ref<plat::ParticleSystem>> pss_;
    bool collected_ = false;
    std::vector<OnStopped> stopListeners_;
};

}  // namespace Harrowdel

namespace kestrel::engine {

// Destroys its object once its particle system has played and stopped.
class AutoDestroyParticles : public plat::Component {
  protected:
    void Start() override;
    void Update() override;

  private:
    plat::Ref<plat::ParticleSystem> particles_;
    bool started_ = false;
};

}  // namespace kestrel::engine
