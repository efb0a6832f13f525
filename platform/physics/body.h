// Bodies: simple motion for objects that are thrown about by effects. A kinematic body is moved only by its
// transform; the others integrate velocity, gravity and spin each fixed step.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace plat {

enum class ForceMode {
    Force,           // mass-dependent, over the fixed step
    Impulse,         // mass-dependent, at once
    Acceleration,    // mass-independent, over the fixed step
    VelocityChange,  // mass-independent, at once
};

class Rigidbody : public Component {
  public:
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    float Mass() const { return mass_; }
    void SetMass(float mass) { mass_ = mass > 0.0f ? mass : 1e-6f; }
    // Velocity lost per second, as a fraction.
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag; }

    glm::vec3 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec3 velocity) { velocity_ = velocity; }
    // Radians per second about the world axes.
    glm::vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(glm::vec3 velocity) { angularVelocity_ = velocity; }

    // Forces do nothing to a kinematic body.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from a point, fading to nothing at the radius (a radius of 0 does not fade); upwards lifts the
    // point of the blast below the body by that much, which throws things up.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwards = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Advances the body by seconds; FixedUpdate calls it with the fixed step.
    void Integrate(float seconds);

  protected:
    void FixedUpdate() override;

  private:
    glm::vec3 DeltaVelocity(glm::vec3 amount, ForceMode mode) const;

    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace plat
