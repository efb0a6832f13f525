#include "framework/engine/particle_helpers.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(ParticleSystemState, plat::Component);

void ParticleSystemState::Collect() {
    pss_ = GameObject().GetComponentsInChildren<plat::ParticleSystem>(true);
    collected_ = true;
}

void ParticleSystemState::OnEnable() {
    Collect();
}

void ParticleSystemState::OnDisable() {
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
    auto listeners = std::move(stopListeners_);
    stopListeners_.clear();
    for (auto& listener : listeners)
        if (listener) listener();
}

}  // namespace Harrowdel

namespace kestrel::engine {

PLAT_REGISTER(AutoDestroyParticles, plat::Component);

void AutoDestroyParticles::Start() {
    particles_ = GameObject().GetComponent<plat::ParticleSystem>();
}

void AutoDestroyParticles::Update() {
    if (!particles_) return;
    if (particles_->IsPlaying()) started_ = true;
    if (started_ && !particles_->IsPlaying()) GameObject().Destroy();
}

}  // namespace kestrel::engine
