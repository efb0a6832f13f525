/*
 * Simulates particles and turns them into quads that face the camera. Update hands the frame time
 * to Step, which first ages the living particles and then emits for the part of the cycle that has
 * passed; shape emission and EmitAt both end in Add, which enforces the particle limit. Positions
 * and velocities are kept in the simulation space, with ToWorld and FromWorld converting at its
 * edges. Emission can end while playing_ stays set until the last particle dies, and paused_ holds
 * back Update but not Step. Draw rebuilds the mesh from the current particles.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/physics.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace plat {

namespace {
// The longest step that prewarm and Simulate take; Update steps by the whole frame time instead.
constexpr float kSimulationStep = 1.0f / 30.0f;
}  // namespace

// With children, this system gets no call of its own, so the list has to contain it too.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& fn) {
    if (!withChildren || !HasGameObject()) {
        fn(*this);
        return;
    }
    for (const Ref<ParticleSystem>& system : GameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::Awake() {
    // Starts this system alone, so playOnAwake on a parent does not override the setting of its
    // children.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    // A stopped system goes on stepping while particles are left, which also ages those that Emit
    // or EmitAt added without Play.
    if (paused_ || (!playing_ && particles_.empty())) return;
    const Time& time = Engine::Current().Time();
    Step(useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // Resuming a paused run keeps its clock and its particles. A system that was paused but
        // not playing falls through and starts afresh.
        if (s.paused_) {
            s.paused_ = false;
            if (s.playing_) return;
        }
        if (s.playing_) return;
        s.playing_ = true;
        s.emitting_ = true;
        s.time_ = 0.0f;
        s.rateCarry_ = 0.0f;
        if (s.prewarm && s.looping) {
            // Runs one full cycle in short steps, the last one cut to fit: a duration of 0.05
            // takes a step of 1/30 and one of about 0.017. The clock is then set back, as the last
            // step may have wrapped it.
            for (float t = 0.0f; t < s.duration; t += kSimulationStep)
                s.Step(std::min(kSimulationStep, s.duration - t));
            s.time_ = 0.0f;
        }
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
        s.playing_ = false;
        s.emitting_ = false;
        s.paused_ = false;
        // With any other behavior the living particles stay and Update ages them until they are
        // gone.
        if (behavior == StopBehavior::StopEmittingAndClear) s.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    EmitFromShape(count);
}

void ParticleSystem::EmitAt(glm::vec3 worldPosition, glm::vec3 worldVelocity, int count) {
    for (int i = 0; i < count; ++i) Add(FromWorld(worldPosition, true), FromWorld(worldVelocity, false));
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForSelfAndChildren(withChildren, [seconds, restart](ParticleSystem& s) {
        if (restart) {
            s.particles_.clear();
            // playing_ must be cleared before Play, which would otherwise return without resetting
            // the clock. If the system prewarms, `seconds` comes on top of that cycle.
            s.playing_ = false;
            s.paused_ = false;
            s.Play(false);
        }
        // Works on a paused system because Step does not look at paused_. Without a restart, a
        // system that is not emitting only ages the particles it has.
        for (float t = 0.0f; t < seconds; t += kSimulationStep) s.Step(std::min(kSimulationStep, seconds - t));
        s.paused_ = true;  // a manually stepped system waits for Play
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (IsEmitting() || !particles_.empty()) return true;
    if (!withChildren || !HasGameObject()) return false;
    // Passing false makes each system answer for itself instead of searching its own children
    // again.
    for (const Ref<ParticleSystem>& system : GameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (system.Get() != this && system->IsAlive(false)) return true;
    return false;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t count = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), count, out.begin());
    return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    particles_.assign(particles.begin(), particles.end());
    if (static_cast<int>(particles_.size()) > maxParticles) particles_.resize(static_cast<std::size_t>(maxParticles));
}

// The point stays in world space and is converted at each Age, so it holds still while a local
// system moves. A strength of 0 turns the pull off and a negative one pushes away.
void ParticleSystem::SetAttractor(glm::vec3 worldPoint, float strength) {
    attractPoint_ = worldPoint;
    attractStrength_ = strength;
}

void ParticleSystem::AddSubEmitter(const Ref<ParticleSystem>& system, SubEmitterEvent event, int count) {
    subEmitters_.push_back({system, event, count});
}

// isPoint picks the transform for positions; velocities and forces pass false. In world space, or
// without a game object, the value is already right.
glm::vec3 ParticleSystem::ToWorld(glm::vec3 simulated, bool isPoint) const {
    if (simulationSpace == SimulationSpace::World || !HasGameObject()) return simulated;
    return isPoint ? Transform().TransformPoint(simulated) : Transform().TransformVector(simulated);
}

glm::vec3 ParticleSystem::FromWorld(glm::vec3 world, bool isPoint) const {
    if (simulationSpace == SimulationSpace::World || !HasGameObject()) return world;
    return isPoint ? Transform().InverseTransformPoint(world) : Transform().InverseTransformVector(world);
}

void ParticleSystem::Add(glm::vec3 position, glm::vec3 velocity) {
    // At the limit a new particle is dropped without a word, and its birth sets off no
    // sub-emitter.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    p.position = position;
    p.velocity = velocity;
    // A negative pick becomes 0, and such a particle dies at the next Age. The order of the picks
    // here matters: changing it changes what a given seed produces.
    p.startLifetime = p.remainingLifetime = std::max(0.0f, startLifetime.Pick(random_));
    p.startSize = startSize.Pick(random_);
    p.startColor = startColor.Pick(random_);
    p.rotation = startRotation.Pick(random_);
    particles_.push_back(p);
    for (const SubEmitter& sub : subEmitters_)
        if (sub.event == SubEmitterEvent::Birth && sub.system)
            sub.system->EmitAt(ToWorld(position, true), ToWorld(velocity, false), sub.count);
}

// New particles start on the shape, in the system's own space, and are carried into the simulation space; in world
// space the transform's scale stretches the shape.
void ParticleSystem::EmitFromShape(int count) {
    for (int i = 0; i < count; ++i) {
        glm::vec3 position(0.0f);
        // A zero direction cannot be normalized, so it falls back to +Z.
        glm::vec3 heading = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
        if (shape == EmitterShape::Circle) {
            const float angle = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
            const glm::vec3 outward(std::cos(angle), std::sin(angle), 0.0f);
            // The square root spreads particles evenly over the disc: a quarter of the draws lie
            // below 0.25 and land within half the radius, which holds a quarter of the area.
            // Heading is outward here, so `direction` has no effect.
            position = outward * radius * std::sqrt(random_.Value());
            heading = outward;
        } else if (shape == EmitterShape::Box) {
            position =
                glm::vec3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)) * boxSize;
        }
        const glm::vec3 velocity = heading * startSpeed.Pick(random_);
        if (simulationSpace == SimulationSpace::World && HasGameObject())
            Add(Transform().TransformPoint(position), Transform().TransformDirection(velocity));
        else
            Add(position, velocity);
    }
}

void ParticleSystem::RunEmission(float from, float to) {
    // The fraction is carried over so that slow rates still emit. At 10 per second, a step of 0.25
    // gives 2.5, so 2 particles and 0.5 carried; the next gives 3.
    rateCarry_ += std::max(0.0f, rateOverTime * rateMultiplier) * (to - from);
    const int fromRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(fromRate);
    int count = fromRate;
    for (const Burst& burst : bursts) {
        // The floor keeps `at` moving forward, so a burst with unlimited cycles (0 or less) still
        // reaches the break.
        const float interval = std::max(burst.interval, 1e-4f);
        for (int cycle = 0; burst.cycles <= 0 || cycle < burst.cycles; ++cycle) {
            const float at = burst.time + static_cast<float>(cycle) * interval;
            // The window includes `from` but not `to`, so a burst on the border of two steps fires
            // once. With time 0.5 and interval 0.25, the window 0.5 to 0.75 fires the first cycle
            // and leaves the second to the next step.
            if (at >= to || at > duration) break;
            if (at >= from) count += static_cast<int>(std::round(burst.count.Pick(random_)));
        }
    }
    EmitFromShape(count);
}

void ParticleSystem::Age(float seconds) {
    glm::vec3 acceleration = forceOverLifetime;
    // Gravity is a world vector and must be turned into the simulation space; forceOverLifetime is
    // added as it stands, in that space.
    if (gravityModifier != 0.0f) acceleration += FromWorld(physics::Gravity() * gravityModifier, false);
    const bool attract = attractStrength_ != 0.0f;
    const glm::vec3 attractAt = attract ? FromWorld(attractPoint_, true) : glm::vec3(0.0f);
    // The dead are gathered first and their sub-emitters run after the erase, because a
    // sub-emitter may lead back to this system and add to particles_ while it is being walked.
    std::vector<Particle> dead;
    std::erase_if(particles_, [&](Particle& p) {
        p.remainingLifetime -= seconds;
        if (p.remainingLifetime <= 0.0f) {
            dead.push_back(p);
            return true;
        }
        glm::vec3 a = acceleration;
        if (attract) {
            const glm::vec3 toward = attractAt - p.position;
            const float distance = glm::length(toward);
            // The pull has the same strength at every distance; right at the point there is no
            // direction to divide out, so it is skipped.
            if (distance > 1e-5f) a += toward / distance * attractStrength_;
        }
        p.velocity += a * seconds;
        // Clamped so that strong drag stops a particle instead of turning it round: drag 2 over
        // 0.25 s halves the speed, drag 5 brings it to 0.
        if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * seconds);
        p.position += p.velocity * seconds;
        return false;
    });
    for (const Particle& p : dead)
        for (const SubEmitter& sub : subEmitters_)
            if (sub.event == SubEmitterEvent::Death && sub.system)
                sub.system->EmitAt(ToWorld(p.position, true), ToWorld(p.velocity, false), sub.count);
}

void ParticleSystem::Step(float seconds) {
    if (seconds <= 0.0f) return;
    // Aging comes before emission, so particles born in this step keep their full lifetime until
    // the next one.
    Age(seconds);
    if (emitting_) {
        const float end = time_ + seconds;
        if (end < duration) {
            RunEmission(time_, end);
            time_ = end;
        } else {
            RunEmission(time_, duration);
            if (looping) {
                // A looping step that crosses the end is split. With duration 2, clock 1.75 and a
                // step of 0.5, it emits for 1.75 to 2 and then for 0 to 0.25. The floor keeps fmod
                // from dividing by a zero duration.
                time_ = std::fmod(end - duration, std::max(duration, 1e-4f));
                RunEmission(0.0f, time_);
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    // A one-shot system counts as playing until its last particle has died.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AppendQuads(std::vector<ParticleVertex>& out, glm::vec3 cameraRight, glm::vec3 cameraUp) const {
    out.reserve(out.size() + particles_.size() * 4);
    const glm::vec3 scale = HasGameObject() ? glm::abs(Transform().LossyScale()) : glm::vec3(1.0f);
    // A quad has a single size, so a local system takes the largest axis of the scale: (1, 2, -3)
    // gives 3. World-space particles ignore the scale here.
    const float sizeScale = simulationSpace == SimulationSpace::Local ? std::max({scale.x, scale.y, scale.z}) : 1.0f;
    for (const Particle& p : particles_) {
        const float age = p.Age();
        float size = p.startSize * sizeScale;
        if (sizeOverLifetime) size *= sizeOverLifetime->Evaluate(age);
        glm::vec4 color = p.startColor;
        if (colorOverLifetime) color *= colorOverLifetime->Evaluate(age);
        const glm::vec3 center = ToWorld(p.position, true);
        const float angle = glm::radians(p.rotation);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // Turns the camera axes by the particle's angle in the plane of the screen; at 90 degrees
        // `right` becomes the camera's up. Half the size goes to each side of the centre.
        const glm::vec3 right = (cameraRight * c + cameraUp * s) * (size * 0.5f);
        const glm::vec3 up = (cameraUp * c - cameraRight * s) * (size * 0.5f);
        // Corners go lower left, upper left, upper right, lower right; the indices in Draw rely on
        // this order.
        out.push_back({center - right - up, {0.0f, 0.0f}, color});
        out.push_back({center - right + up, {0.0f, 1.0f}, color});
        out.push_back({center + right + up, {1.0f, 1.0f}, color});
        out.push_back({center + right - up, {1.0f, 0.0f}, color});
    }
}

void ParticleSystem::Draw(render::DrawList& list, const render::Camera& camera, const render::DrawSettings& settings,
                          const render::Texture* texture, const render::Rect& uv) {
    if (particles_.empty()) return;
    const glm::quat rotation = camera.Rotation();
    quads_.clear();
    AppendQuads(quads_, rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0));
    mesh_.vertices.resize(quads_.size());
    const glm::vec3 normal = -camera.Forward();
    // Maps the quad's 0..1 coordinates into the `uv` part of the texture: with x 0.5 and width
    // 0.25, the right edge lands at 0.75.
    for (std::size_t i = 0; i < quads_.size(); ++i)
        mesh_.vertices[i] = {quads_[i].position,
                             {uv.x + quads_[i].uv.x * uv.width, uv.y + quads_[i].uv.y * uv.height},
                             render::ToColor32(quads_[i].color),
                             normal};
    mesh_.subMeshes.resize(1);
    std::vector<std::uint32_t>& indices = mesh_.subMeshes[0];
    // Two triangles share each quad's four vertices; the quad with index 2 uses 8, 9, 10 and 10,
    // 11, 8.
    indices.clear();
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(particles_.size()); ++q)
        for (std::uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(q * 4 + corner);
    render::MeshItem item;
    // Fills only the DrawSettings part of the item, and must come before the layer, which the game
    // object's own layer replaces.
    static_cast<render::DrawSettings&>(item) = settings;
    item.layer = HasGameObject() ? GameObject().Layer() : settings.layer;
    // The item points at this system's own mesh, so the system must outlive its use, and the next
    // Draw overwrites it.
    item.mesh = &mesh_;
    item.texture = texture;
    list.AddMesh(item);
}

}  // namespace plat
