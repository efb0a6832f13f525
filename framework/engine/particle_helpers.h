// Particles flown into a counter, particles pulled in by an attractor, knowing when the particle systems below an
// object have died out, removing spent particle objects, and switching a system on and off.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/promise.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"

namespace Harrowdel {

class IParticleAttractor {
  public:
    // The world position of a caught particle.
    using OnUpdate = std::function<void(glm::vec3)>;
    // Keeps an attraction running while it answers true.
    using Condition = std::function<bool(plat::ParticleSystem&)>;

    virtual ~IParticleAttractor() = default;
    virtual plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem) = 0;
    virtual plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                               bool destroyOnComplete) = 0;
    virtual plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                               OnUpdate onUpdate) = 0;
    virtual plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                               Condition condition) = 0;
};

// Steers the particles of another, playing system to this object and catches them; each call runs on its own.
class ParticleAttractor : public plat::Component, public IParticleAttractor {
  public:
    float acceleration = 1.0f;
    float turnSpeed = 1.0f;  // radians per second
    float delay = 0.0f;
    float catchDistance = 0.1f;

    std::function<void()> OnComplete() const { return onComplete_; }
    void SetOnComplete(std::function<void()> onComplete) { onComplete_ = std::move(onComplete); }

    plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem) override;
    plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                       bool destroyOnComplete) override;
    plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                       OnUpdate onUpdate) override;
    plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                       Condition condition) override;
    plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem, OnUpdate onUpdate,
                                       Condition condition);
    // The full form; the end condition defaults to "the last frame left particles uncaught".
    plat::Ref<plat::Promise<>> Attract(const plat::Ref<plat::ParticleSystem>& particleSystem, OnUpdate onUpdate,
                                       Condition condition, bool destroyOnComplete);

  private:
    plat::Routine Attraction(plat::Ref<plat::ParticleSystem> particleSystem, OnUpdate onUpdate, Condition condition,
                             bool destroyOnComplete, plat::Ref<plat::Promise<>> promise);

    std::function<void()> onComplete_;
};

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

// Emits particles at source points over time and steers them back to this object, where they are caught; the
// stream's promise resolves once every source is out and every particle has arrived.
class ParticleStream : public plat::Component {
  public:
    // The particles caught in one frame.
    using ProgressCallback = std::function<void(int caughtParticles)>;

    struct Source {
        glm::vec3 from{0.0f};
        int amount = 0;
        float totalEmissionTime = 0.0f;
        int emitted = 0;
        float emissionTime = 0.0f;  // starts at minus the delay
    };

    float maxAcceleration = 10.0f;
    float maxSpeed = 10.0f;
    float catchDistance = 0.1f;
    float collectingDelay = 0.0f;
    plat::Ref<plat::ParticleSystem> streamingParticleSystem;

    // Adds a source of amount particles from a world point, emitted evenly over emissionTime after delay; the
    // promise is the running stream's.
    plat::Ref<plat::Promise<>> Emit(int amount, glm::vec3 from, float emissionTime, float delay);
    plat::Ref<plat::Promise<>> Emit(int amount, glm::vec3 from, float emissionTime, float delay,
                                    ProgressCallback progressCallback);
    bool IsActive() const { return activeStream_ && activeStream_->IsPending(); }
    // Ends the stream at once; emitted particles live on where they are.
    void Stop();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    plat::Routine Collect(plat::Ref<plat::Promise<>> promise);
    void Finish();

    plat::Ref<plat::Promise<>> activeStream_;
    glm::vec2 localTarget_{0.0f};
    ProgressCallback onProgress_;
    plat::RoutineHandle coroutine_;
    std::vector<Source> sources_;
    std::vector<plat::Particle> uncaught_;
    std::function<void()> cleanUpMethod_;
};

// Destroys its object once its particle system has played and stopped.
class AutoDestroyParticles : public plat::Component {
  protected:
    void Start() override;
    void Update() override;

  private:
    plat::Ref<plat::ParticleSystem> particles_;
    bool started_ = false;
};

// Shows and plays a particle system, or stops and hides it; nothing for an empty handle.
void SwitchParticles(const plat::Ref<plat::ParticleSystem>& particles, bool on);

}  // namespace kestrel::engine
