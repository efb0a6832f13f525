// Small helpers the moving and colouring kinds share: easings on tweens, the engine's zero tests, random points and
// the stop on the way to a target.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/util/easing.h"
#include "framework/util/tween_settings.h"
#include "platform/tween/tween_engine.h"

namespace Harrowdel::effects {

// Sets the stored easing on a tween; 0 keeps the engine's default.
inline plat::Tween& Eased(plat::Tween& tween, kestrel::util::EaseType easing) {
    if (auto ease = kestrel::util::ToEngineEase(easing)) tween.SetEase(*ease);
    return tween;
}

// The engine's float tolerance around 0, which in practice holds only for 0 itself.
bool IsZero(float value);
// Two vectors count as equal when the squared length of their difference is below 9.9999994e-11.
bool IsZero(glm::vec3 value);

// A point drawn uniformly inside the unit sphere.
glm::vec3 InsideUnitSphere();
// Each component drawn in [min, max] of its axis, bounds included, x first.
glm::vec3 RandomBetween(glm::vec3 min, glm::vec3 max);

// The point a fraction of the way from start to target: the target itself when they coincide or when the fraction
// reaches or passes it, behind the start for a negative fraction.
glm::vec3 PointTowards(glm::vec3 start, glm::vec3 target, float fraction);

// The turn that carries the forward axis (0, 0, 1) onto a unit direction.
glm::quat RotationFromForward(glm::vec3 direction);

}  // namespace Harrowdel::effects
