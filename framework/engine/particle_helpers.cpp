/*
 * Steers live particles by reading a system's particles into a pooled buffer each frame, changing
 * their velocities and writing back only those not yet caught. ParticleAttractor and
 * ParticleStream both do this in a routine and hand out a promise at once; the attractor starts
 * one routine per call, while a running stream takes further Emit calls as extra sources.
 * ParticleSystemState instead polls the systems below its object and calls its listeners once none
 * is alive. The buffer pools are static and have no lock, so their users must share one thread.
 */
#include "framework/engine/particle_helpers.h"

#include <bit>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace {

// Particle buffers shared by every component of one kind: made once, grown by powers of two, reused.
class ParticleBufferPool {
  public:
    explicit ParticleBufferPool(std::initializer_list<int> sizes) {
        for (int size : sizes) free_.emplace_back(static_cast<std::size_t>(size));
    }
    // A buffer of at least count particles.
    std::vector<plat::Particle> Take(int count) {
        // First fit in list order, not best fit, since returned buffers go to the end. The buffer
        // leaves the list, so a nested Take during a callback gets a different one.
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            if (static_cast<int>(it->size()) < count) continue;
            std::vector<plat::Particle> buffer = std::move(*it);
            free_.erase(it);
            return buffer;
        }
        // With nothing large enough free, 130 particles get a new buffer of 256; the lower bound
        // of 1 keeps a count of zero from giving an empty one.
        return std::vector<plat::Particle>(std::bit_ceil(static_cast<std::size_t>(std::max(count, 1))));
    }
    void Give(std::vector<plat::Particle> buffer) { free_.push_back(std::move(buffer)); }

  private:
    std::vector<std::vector<plat::Particle>> free_;
};

ParticleBufferPool& StreamBuffers() {
    static ParticleBufferPool pool{16, 32, 48, 64, 80, 96, 112, 128};
    return pool;
}

ParticleBufferPool& AttractorBuffers() {
    static ParticleBufferPool pool{16, 32, 48, 64};
    return pool;
}

float FrameTime() {
    return plat::Engine::Current().Time().DeltaTime();
}

// Turns v towards direction by at most maxRadians, keeping its length.
glm::vec3 RotateTowards(glm::vec3 v, glm::vec3 direction, float maxRadians) {
    float speed = glm::length(v);
    float distance = glm::length(direction);
    if (speed <= 0.0f || distance <= 0.0f) return v;
    glm::vec3 from = v / speed;
    glm::vec3 to = direction / distance;
    // Rounding can push the dot product slightly past 1, where acos gives NaN, hence the clamp.
    float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    // Within reach the result snaps to the target direction, so a large step cannot overshoot it.
    if (angle <= maxRadians) return to * speed;
    glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any axis at right angles serves.
        axis = glm::cross(from, std::abs(from.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    axis = glm::normalize(axis);
    // Rotation about an axis at right angles to from, so the formula's third term drops out. From
    // (1,0,0) towards (0,1,0) by 30 degrees gives (0.87, 0.5, 0).
    glm::vec3 turned = from * std::cos(maxRadians) + glm::cross(axis, from) * std::sin(maxRadians);
    return glm::normalize(turned) * speed;
}

}  // namespace

namespace Harrowdel {

PLAT_REGISTER(ParticleAttractor, plat::Component, acceleration, turnSpeed, delay, catchDistance);

// The short forms end in the full one with null callbacks. Unless the caller passes false, the
// particle system's whole object is destroyed at the end.
plat::Ref<plat::Promise<>> ParticleAttractor::Attract(const plat::Ref<plat::ParticleSystem>& particleSystem) {
    return Attract(particleSystem, nullptr, nullptr, true);
}
plat::Ref<plat::Promise<>> ParticleAttractor::Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                                      bool destroyOnComplete) {
    return Attract(particleSystem, nullptr, nullptr, destroyOnComplete);
}
plat::Ref<plat::Promise<>> ParticleAttractor::Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                                      OnUpdate onUpdate) {
    return Attract(particleSystem, std::move(onUpdate), nullptr, true);
}
plat::Ref<plat::Promise<>> ParticleAttractor::Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                                      Condition condition) {
    return Attract(particleSystem, nullptr, std::move(condition), true);
}
plat::Ref<plat::Promise<>> ParticleAttractor::Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                                      OnUpdate onUpdate, Condition condition) {
    return Attract(particleSystem, std::move(onUpdate), std::move(condition), true);
}

plat::Ref<plat::Promise<>> ParticleAttractor::Attract(const plat::Ref<plat::ParticleSystem>& particleSystem,
                                                      OnUpdate onUpdate, Condition condition, bool destroyOnComplete) {
    auto promise = plat::MakePromise<>();
    StartRoutine(Attraction(particleSystem, std::move(onUpdate), std::move(condition), destroyOnComplete, promise));
    return promise;
}

// The parameters are taken by value because the routine outlives the call that started it;
// references would dangle after the first wait.
plat::Routine ParticleAttractor::Attraction(plat::Ref<plat::ParticleSystem> particleSystem, OnUpdate onUpdate,
                                            Condition condition, bool destroyOnComplete,
                                            plat::Ref<plat::Promise<>> promise) {
    co_await plat::WaitSeconds(delay);
    std::vector<plat::Particle> uncaught;
    if (particleSystem) uncaught.reserve(static_cast<std::size_t>(particleSystem->maxParticles));
    bool first = true;
    while (true) {
        // The first pass skips the end test: uncaught is still empty then and would end the
        // attraction before it began.
        if (!first) {
            // A caller's condition replaces the default test entirely: it can end the loop with
            // particles still in flight, or keep it running with none left.
            bool goOn = particleSystem && (condition ? condition(*particleSystem) : !uncaught.empty());
            if (!goOn) break;
        }
        first = false;
        if (!particleSystem) break;
        uncaught.clear();
        float dt = FrameTime();
        // Read anew each frame, so particles follow this object when it moves.
        glm::vec3 target = Transform().Position();
        std::vector<plat::Particle> buffer = AttractorBuffers().Take(particleSystem->ParticleCount());
        int count = particleSystem->GetParticles(buffer);
        for (int i = 0; i < count; ++i) {
            plat::Particle particle = buffer[static_cast<std::size_t>(i)];
            float dist = glm::distance(particle.position, target);
            if (dist < catchDistance) {
                if (onUpdate) onUpdate(particle.position);
                // A caught particle is not added to uncaught, so the write-back below leaves it
                // out.
                continue;
            }
            glm::vec3 before = particle.velocity;
            particle.velocity = RotateTowards(before, target - particle.position, turnSpeed * dt);
            // Looks one step ahead along the old velocity, before the turn. With acceleration
            // 1.25, a speed of 10 becomes 12.5 when that step does not increase the distance, and
            // 8 when it does.
            bool movesAway = glm::distance(particle.position + before * dt, target) > dist;
            particle.velocity *= movesAway ? 1.0f / acceleration : acceleration;
            uncaught.push_back(particle);
        }
        particleSystem->SetParticles(uncaught);
        AttractorBuffers().Give(std::move(buffer));
        co_await plat::NextFrame();
    }
    // Also reached when the system is gone, so the promise still resolves. The order is destroy,
    // resolve, then the completion callback, which is read only now and may have been set during
    // the flight.
    if (destroyOnComplete && particleSystem) particleSystem->GameObject().Destroy();
    promise->Resolve();
    if (onComplete_) onComplete_();
}

PLAT_REGISTER(ParticleSystemState, plat::Component);

// Runs on enabling, or on first use while nothing is collected; systems added below the object
// later are not noticed until it is enabled again.
void ParticleSystemState::Collect() {
    pss_ = GameObject().GetComponentsInChildren<plat::ParticleSystem>(true);
    collected_ = true;
}

void ParticleSystemState::OnEnable() {
    Collect();
}

void ParticleSystemState::OnDisable() {
    // Clearing triggers the waiting listeners now, before the list of systems is dropped.
    Stop(plat::StopBehavior::StopEmittingAndClear);
    pss_.clear();
    collected_ = false;
}

void ParticleSystemState::Update() {
    if (!stopListeners_.empty() && !HasAnyParticlesAlive()) Trigger();
}

void ParticleSystemState::Stop(plat::StopBehavior behavior, OnStopped onStopped) {
    if (!collected_) Collect();
    for (auto& system : pss_)
        if (system) system->Stop(false, behavior);
    // Added before the trigger below, so that with clearing the new listener is called at once
    // too; otherwise Update calls it when the last particle has died.
    if (onStopped) stopListeners_.push_back(std::move(onStopped));
    if (behavior == plat::StopBehavior::StopEmittingAndClear) Trigger();
}

void ParticleSystemState::AddStopListener(OnStopped onStopped) {
    if (!HasAnyParticlesAlive()) {
        if (onStopped) onStopped();
        return;
    }
    stopListeners_.push_back(std::move(onStopped));
}

bool ParticleSystemState::HasAnyParticlesAlive() {
    if (!GameObject().ActiveInHierarchy()) return false;
    if (!collected_) Collect();
    for (auto& system : pss_)
        if (system && system->IsAlive(false)) return true;
    return false;
}

// Listeners added while these run wait for the next time.
void ParticleSystemState::Trigger() {
    // The list is moved out first, so a listener that adds another does not change the vector
    // being looped over.
    auto listeners = std::move(stopListeners_);
    stopListeners_.clear();
    for (auto& listener : listeners)
        if (listener) listener();
}

}  // namespace Harrowdel

namespace kestrel::engine {

PLAT_REGISTER(ParticleStream, plat::Component, maxAcceleration, maxSpeed, catchDistance, collectingDelay,
              streamingParticleSystem);

void ParticleStream::OnEnable() {
    sources_.clear();
    sources_.reserve(8);
}

void ParticleStream::OnDisable() {
    if (cleanUpMethod_) std::exchange(cleanUpMethod_, nullptr)();
    sources_.clear();
    if (coroutine_) StopRoutine(coroutine_);
    coroutine_.Reset();
    if (streamingParticleSystem) streamingParticleSystem->Stop(true, plat::StopBehavior::StopEmittingAndClear);
    // Comes last: a continuation may call Emit, and the steps above would stop the stream it had
    // just started.
    Finish();
}

void ParticleStream::Stop() {
    if (coroutine_) StopRoutine(coroutine_);
    coroutine_.Reset();
    if (streamingParticleSystem) streamingParticleSystem->Stop(true, plat::StopBehavior::StopEmitting);
    Finish();
}

// Clears the stream before resolving, so that a continuation may start the next one.
void ParticleStream::Finish() {
    plat::Ref<plat::Promise<>> promise = std::move(activeStream_);
    activeStream_.Reset();
    if (promise) promise->Resolve();
}

plat::Ref<plat::Promise<>> ParticleStream::Emit(int amount, glm::vec3 from, float emissionTime, float delay) {
    // The latest call decides who hears of catches: each Emit drops the earlier callback, and the
    // overload with a callback sets its own afterwards.
    onProgress_ = nullptr;
    if (!streamingParticleSystem) streamingParticleSystem = GameObject().GetComponent<plat::ParticleSystem>();
    bool running = IsActive();
    // Taken only when a stream starts. Emission moves the system's transform to the source points,
    // and when the system sits on this same object the position no longer tells the target.
    if (!running) {
        glm::vec3 local = Transform().LocalPosition();
        localTarget_ = {local.x, local.y};
    }
    if (!GameObject().ActiveInHierarchy() && !running) {
        return plat::ResolvedPromise();
    }
    int cap = streamingParticleSystem ? streamingParticleSystem->maxParticles : amount;
    // A request for 500 with maxParticles 200 becomes 200. The emissionTime argument is stored as
    // totalEmissionTime; the field emissionTime is the source's running clock.
    sources_.push_back(Source{from, std::min(amount, cap), emissionTime, 0, -delay});
    if (running) return activeStream_;
    activeStream_ = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> promise = activeStream_;
    coroutine_ = StartRoutine(Collect(promise));
    return promise;
}

plat::Ref<plat::Promise<>> ParticleStream::Emit(int amount, glm::vec3 from, float emissionTime, float delay,
                                                ProgressCallback progressCallback) {
    plat::Ref<plat::Promise<>> promise = Emit(amount, from, emissionTime, delay);
    // An inactive object yields a promise already resolved, and then no callback is kept.
    if (promise->IsPending()) onProgress_ = std::move(progressCallback);
    return promise;
}

plat::Routine ParticleStream::Collect(plat::Ref<plat::Promise<>> promise) {
    plat::Transform* parent = Transform().Parent();
    glm::vec3 local{localTarget_, 0.0f};
    // Fixed for the whole stream, in world space and without z; a parent that moves later does not
    // shift it.
    const glm::vec2 target = parent ? glm::vec2(parent->TransformPoint(local)) : localTarget_;
    plat::Ref<plat::ParticleSystem> system = streamingParticleSystem;
    uncaught_.clear();
    if (system) uncaught_.reserve(static_cast<std::size_t>(system->maxParticles));
    // For OnDisable, since a routine that is stopped from outside never reaches its own ending
    // below.
    cleanUpMethod_ = [this] { uncaught_.clear(); };
    bool first = true;
    while (true) {
        if (!first && sources_.empty() && uncaught_.empty()) {
            uncaught_.clear();
            // Puts the object back where it stood before emission moved it.
            Transform().SetLocalPosition({localTarget_, 0.0f});
            cleanUpMethod_ = nullptr;
            onProgress_ = nullptr;
            // All stream state is reset before Finish, because a continuation may start a new
            // stream whose handle a later reset would wipe.
            coroutine_.Reset();
            Finish();
            co_return;
        }
        first = false;
        float dt = FrameTime();
        if (!system) {
            // Nothing can be emitted or caught without a system.
            sources_.clear();
            uncaught_.clear();
            // The next pass finds both lists empty and ends the stream, resolving its promise.
            co_await plat::NextFrame();
            continue;
        }
        // Runs backwards so that erasing a finished source does not shift the ones still to visit.
        for (std::size_t i = sources_.size(); i-- > 0;) {
            Source source = sources_[i];
            source.emissionTime += dt;
            if (source.emissionTime >= 0.0f) {
                int due = source.amount;
                if (source.totalEmissionTime > 0.0f) {
                    // Ten particles over 2 seconds: at 0.6 seconds the share is 3, and past the
                    // end it is held at 10. A total time of zero makes all due at once.
                    float share = source.emissionTime * static_cast<float>(source.amount) / source.totalEmissionTime;
                    due = std::min(static_cast<int>(std::nearbyint(share)), source.amount);
                }
                if (source.emitted < due) {
                    system->Transform().SetPosition(source.from);
                    int before = system->ParticleCount();
                    system->Emit(due - source.emitted);
                    // Counts what really appeared, so particles the system had no room for stay
                    // due in later frames.
                    source.emitted += system->ParticleCount() - before;
                }
            }
            if (source.emitted >= source.amount) {
                sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                sources_[i] = source;
            }
        }

        uncaught_.clear();
        float cap = maxAcceleration * dt;
        std::vector<plat::Particle> buffer = StreamBuffers().Take(system->ParticleCount());
        int count = system->GetParticles(buffer);
        for (int i = 0; i < count; ++i) {
            plat::Particle particle = buffer[static_cast<std::size_t>(i)];
            glm::vec2 d = target - glm::vec2(particle.position);
            float dist = glm::length(d);
            // Tested before the delay, so a particle near the target is caught however young it
            // is.
            if (dist < catchDistance) continue;
            if (particle.startLifetime - particle.remainingLifetime >= collectingDelay) {
                glm::vec2 a = dist > cap ? d / dist * cap : d;
                // Fades the old motion and strengthens the pull near the target: with
                // catchDistance 0.1, a distance of 0.2 gives 0.5, halving the velocity and
                // doubling the pull. The floor of 0.1 limits that to tenfold.
                float k = std::max(1.0f - catchDistance / dist, 0.1f);
                glm::vec2 v = glm::vec2(particle.velocity) * k + a / k;
                float speed = glm::length(v);
                if (speed > maxSpeed) v = v / speed * maxSpeed;
                particle.velocity = {v.x, v.y, 0.0f};
            }
            uncaught_.push_back(particle);
        }
        int caught = count - static_cast<int>(uncaught_.size());
        if (caught > 0) {
            // The progress value is this frame's number of catches, not a fraction of the whole.
            promise->ReportProgress(static_cast<float>(caught));
            if (onProgress_) onProgress_(caught);
        }
        system->SetParticles(uncaught_);
        // Returned before the wait, so a routine stopped while waiting holds no buffer.
        StreamBuffers().Give(std::move(buffer));
        co_await plat::NextFrame();
    }
}

PLAT_REGISTER(AutoDestroyParticles, plat::Component);

void AutoDestroyParticles::Start() {
    particles_ = GameObject().GetComponent<plat::ParticleSystem>();
}

void AutoDestroyParticles::Update() {
    if (!particles_) return;
    // Remembers that playback has begun; otherwise a system not yet playing would be destroyed at
    // once.
    if (particles_->IsPlaying()) started_ = true;
    if (started_ && !particles_->IsPlaying()) GameObject().Destroy();
}

void SwitchParticles(const plat::Ref<plat::ParticleSystem>& particles, bool on) {
    if (!particles) return;
    if (on) {
        // Activation precedes Play, and deactivation follows Stop, so playback is not started on a
        // hidden object.
        particles->GameObject().SetActive(true);
        particles->Play();
    } else {
        particles->Stop();
        particles->GameObject().SetActive(false);
    }
}

}  // namespace kestrel::engine
