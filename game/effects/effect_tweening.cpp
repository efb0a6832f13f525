/*
 * Holds stateless vector and float arithmetic for effects; the random helpers draw from one shared
 * global generator.
 */
#include "game/effects/effect_tweening.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/util/random.h"

namespace Harrowdel::effects {

// The relative term stays below the magnitude itself, so the floor of about 9.4e-38 decides: 1e-30
// counts as nonzero.
bool IsZero(float value) {
    float magnitude = std::fabs(value);
    return magnitude < std::max(1e-6f * magnitude, std::numeric_limits<float>::min() * 8.0f);
}

bool IsZero(glm::vec3 value) {
    return glm::dot(value, value) < 9.9999994e-11f;
}

glm::vec3 InsideUnitSphere() {
    auto& random = kestrel::util::GlobalRandom();
    // Draws from the cube that fall outside the sphere are discarded; pulling them inward would
    // crowd the surface.
    while (true) {
        glm::vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 RandomBetween(glm::vec3 min, glm::vec3 max) {
    auto& random = kestrel::util::GlobalRandom();
    float x = random.Range(min.x, max.x);
    float y = random.Range(min.y, max.y);
    float z = random.Range(min.z, max.z);
    return {x, y, z};
}

glm::vec3 PointTowards(glm::vec3 start, glm::vec3 target, float fraction) {
    if (start == target) return target;
    glm::vec3 way = target - start;
    float length = glm::length(way);
    float along = length * fraction;
    // The sign test matters because squaring loses it: length 10 and fraction -2 give 400 >= 100,
    // which would otherwise return the target.
    if (along >= 0.0f && along * along >= length * length) return target;
    return start + way / length * along;
}

glm::quat RotationFromForward(glm::vec3 direction) {
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    float cosine = glm::dot(forward, direction);
    // Near either pole the cross product below shrinks towards zero and cannot be normalised.
    if (cosine >= 1.0f - 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Straight back: half a turn about the up axis.
    if (cosine <= -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 axis = glm::normalize(glm::cross(forward, direction));
    return glm::angleAxis(std::acos(std::clamp(cosine, -1.0f, 1.0f)), axis);
}

}  // namespace Harrowdel::effects
