// Particle systems: a component that emits, moves and ages particles, and turns them into quads for drawing.
//
// The system plays for its duration (again and again when looping), emitting by rate over time and by bursts;
// Emit adds particles at once. It is alive while it emits or has particles, and, with children, while any particle
// system below it is. Particles live in world space or in the system's own space.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/particles/gradient.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"

namespace plat {

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    float rotation = 0.0f;  // degrees about the view axis

    // 0 at birth, 1 at death.
    float Age() const { return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

enum class EmitterShape { Point, Circle, Box };
enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };
enum class SubEmitterEvent { Birth, Death };

struct Burst {
    float time = 0.0f;
    FloatRange count{1.0f};
    int cycles = 1;  // 0: every interval for ever
    float interval = 0.01f;
};

// One corner of a particle quad for the renderer: world position, texture coordinate, colour. Four a particle,
// drawn as triangles 0-1-2 and 2-3-0.
struct ParticleVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

class ParticleSystem : public Component {
  public:
    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    // Starts as if a whole loop had already run.
    bool prewarm = false;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};
    ColorRange startColor;
    // Multiplies the engine's gravity, (0, -9.81, 0).
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    bool useUnscaledTime = false;

    // Emission.
    float rateOverTime = 10.0f;
    float rateMultiplier = 1.0f;
    std::vector<Burst> bursts;

    // Shape, in the system's space; scaled with its transform.
    EmitterShape shape = EmitterShape::Point;
    float radius = 1.0f;           // circle, in the x-y plane; particles fly outwards
    glm::vec3 boxSize{1.0f};       // box; particles fly along +z
    glm::vec3 direction{0, 0, 1};  // point: the direction of flight

    // Over the lifetime.
    std::shared_ptr<Gradient> colorOverLifetime;   // multiplies the start colour
    std::shared_ptr<KeyedCurve> sizeOverLifetime;  // multiplies the start size
    glm::vec3 forceOverLifetime{0.0f};             // an acceleration in the simulation space
    float drag = 0.0f;                             // velocity lost per second, as a fraction

    // Pulls every particle towards a world point with this acceleration; 0 turns it off.
    void SetAttractor(glm::vec3 worldPoint, float strength);
    void ClearAttractor() { attractStrength_ = 0.0f; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles now, whether playing or not.
    void Emit(int count);
    // Emits count particles at a world point with a world velocity (sub-emitters use it).
    void EmitAt(glm::vec3 worldPosition, glm::vec3 worldVelocity, int count);
    // Advances by seconds (from the start when restart), as the frame would; a paused system is stepped too.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    // Emitting or holding particles, or (with children) any system below is.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current loop.
    float PlaybackTime() const { return time_; }
    void SetRandomSeed(std::uint32_t seed) { random_.SetSeed(seed); }

    // The live particles, to read or change in place; SetParticles replaces the first ones and drops the rest.
    std::span<Particle> Particles() { return particles_; }
    std::span<const Particle> Particles() const { return particles_; }
    int GetParticles(std::span<Particle> out) const;
    void SetParticles(std::span<const Particle> particles);

    // Systems that emit where a particle of this one is born or dies.
    void AddSubEmitter(const Ref<ParticleSystem>& system, SubEmitterEvent event, int count = 1);
    // The sub-emitter systems, in the order they were added.
    std::vector<Ref<ParticleSystem>> SubEmitterSystems() const {
        std::vector<Ref<ParticleSystem>> systems;
        for (const SubEmitter& sub : subEmitters_) systems.push_back(sub.system);
        return systems;
    }

    // Quads facing the viewer: right and up are the camera's world axes.
    void AppendQuads(std::vector<ParticleVertex>& out, glm::vec3 cameraRight, glm::vec3 cameraUp) const;
    // Adds the particles, facing the camera, to the frame's draw list as one mesh. The mesh is the system's own and
    // stays valid until the next Draw. Each quad shows the `uv` part of the texture (a sprite's region in its atlas).
    void Draw(render::DrawList& list, const render::Camera& camera, const render::DrawSettings& settings,
              const render::Texture* texture = nullptr, const render::Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f});

    // Advances by seconds; Update calls it with the frame's time.
    void Step(float seconds);

  protected:
    void Awake() override;
    void Update() override;

  private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& fn);
    void Add(glm::vec3 position, glm::vec3 velocity);
    void EmitFromShape(int count);
    void RunEmission(float from, float to);
    void Age(float seconds);
    glm::vec3 ToWorld(glm::vec3 simulated, bool isPoint) const;
    glm::vec3 FromWorld(glm::vec3 world, bool isPoint) const;

    struct SubEmitter {
        Ref<ParticleSystem> system;
        SubEmitterEvent event;
        int count;
    };

    std::vector<Particle> particles_;
    std::vector<ParticleVertex> quads_;
    render::Mesh mesh_;
    std::vector<SubEmitter> subEmitters_;
    EffectRandom random_;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;
    glm::vec3 attractPoint_{0.0f};
    float attractStrength_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
};

}  // namespace plat
