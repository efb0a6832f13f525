/*
 * Turns forces into velocity changes and moves bodies by them each fixed step. AddForce and
 * AddTorque pass through DeltaVelocity and only alter the stored velocities; Integrate later
 * applies these to the transform. A kinematic body ignores both halves.
 */
#include "platform/physics/body.h"

#include <algorithm>

#include "platform/core/codec.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace plat {

// Effects name the force mode of their pushes in content.
PLAT_ENUM(ForceMode, Force, Impulse, Acceleration, VelocityChange);

// A Force of 10 on mass 2 over a 0.02 s step adds 10 * 0.02 / 2 = 0.1. The division relies on
// SetMass keeping the mass above zero.
glm::vec3 Rigidbody::DeltaVelocity(glm::vec3 amount, ForceMode mode) const {
    const float step = Engine::Exists() ? Engine::Current().Time().FixedDeltaTime() : 0.02f;
    switch (mode) {
        case ForceMode::Force:
            return amount * step / mass_;
        case ForceMode::Impulse:
            return amount / mass_;
        case ForceMode::Acceleration:
            return amount * step;
        case ForceMode::VelocityChange:
            return amount;
    }
    return amount;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic_) return;
    velocity_ += DeltaVelocity(force, mode);
}

// Bodies are treated as unit spheres of their mass: torque turns as it would such a body.
void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (isKinematic_) return;
    angularVelocity_ += DeltaVelocity(torque, mode);
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwards, ForceMode mode) {
    if (isKinematic_) return;
    const glm::vec3 at = Transform().Position();
    const glm::vec3 origin = position - glm::vec3(0.0f, upwards, 0.0f);
    glm::vec3 away = at - origin;
    const float distance = glm::length(away);
    if (radius > 0.0f && glm::length(at - position) > radius) return;
    away = distance > 1e-6f ? away / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    // The fade uses the real blast point, while the direction uses the lowered one: at distance 1
    // of radius 4, three quarters of the force is left.
    const float falloff = radius > 0.0f ? 1.0f - std::min(glm::length(at - position) / radius, 1.0f) : 1.0f;
    AddForce(away * force * falloff, mode);
}

void Rigidbody::Integrate(float seconds) {
    if (isKinematic_ || seconds <= 0.0f) return;
    if (useGravity_) velocity_ += physics::Gravity() * seconds;
    // Clamped at zero, so that a large drag or a long step stops the body instead of reversing it.
    velocity_ *= std::max(0.0f, 1.0f - drag_ * seconds);
    angularVelocity_ *= std::max(0.0f, 1.0f - angularDrag_ * seconds);
    plat::Transform& transform = Transform();
    transform.SetPosition(transform.Position() + velocity_ * seconds);
    const float speed = glm::length(angularVelocity_);
    if (speed > 1e-6f) {
        // Multiplied on the left below, because the spin is about world axes.
        const glm::quat turn = glm::angleAxis(speed * seconds, angularVelocity_ / speed);
        transform.SetRotation(glm::normalize(turn * transform.Rotation()));
    }
}

void Rigidbody::FixedUpdate() {
    Integrate(Engine::Current().Time().FixedDeltaTime());
}

}  // namespace plat
