/*
 * Moves an object towards its target in LateUpdate, treating position, rotation and scale
 * separately with their own settings. Each part compares world values, returns early when they
 * nearly agree, and otherwise moves a share of the way or snaps to the goal. Unique, also here,
 * runs once at Start: it searches the scenes for another object with a matching component and
 * destroys its own object if it finds one.
 */
#include "framework/core/follow_transform.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kestrel::util {

PLAT_RECORD(FollowSettings, x, y, z, speed, offset);
PLAT_REGISTER(FollowTransform, plat::Component, followPosition, followRotation, followScale, target);
PLAT_REGISTER(Unique, plat::Component, componentsToCheck, keepAlive);

namespace {

// Compared with squared distances, so it stands for a distance of about 0.00001.
constexpr float kSame = 9.9999994e-11f;

// Equal within the engine's approximate comparison.
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value: around 1 it is 0.000001. The second term keeps it
    // above zero when both values are zero, where the strict comparison would otherwise fail.
    float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::min());
    return std::abs(b - a) < tolerance;
}

// A switched-off axis keeps its current value, so the step along it is zero.
glm::vec3 Desired(glm::vec3 current, glm::vec3 target, const FollowSettings& settings) {
    return {settings.x ? target.x : current.x, settings.y ? target.y : current.y, settings.z ? target.z : current.z};
}

float SquaredDistance(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Moves part of the way, snapping once the rest is below a tenth of the speed.
glm::vec3 Step(glm::vec3 current, glm::vec3 desired, float speed) {
    if (Approximately(speed, 1.0f)) return desired;
    float t = std::clamp(speed, 0.0f, 1.0f);
    // With speed 0.1, a gap of 1 shrinks to 0.9. The gap would keep shrinking without closing, so
    // the snap ends it: a gap of 0.0105 becomes 0.00945, below 0.01, and the goal is returned.
    glm::vec3 next = current + (desired - current) * t;
    if (std::sqrt(SquaredDistance(next, desired)) < speed / 10.0f) return desired;
    return next;
}

// The local scale that gives this world scale under the parent; an axis with zero world scale gets 0.
void SetWorldScale(plat::Transform& self, glm::vec3 scale) {
    glm::vec3 parent = self.Parent() ? self.Parent()->LossyScale() : glm::vec3(1.0f);
    glm::vec3 local;
    for (int i = 0; i < 3; ++i) local[i] = parent[i] == 0.0f ? 0.0f : scale[i] / parent[i];
    self.SetLocalScale(local);
}

}  // namespace

void FollowTransform::LateUpdate() {
    if (!target) return;
    plat::Transform& self = Transform();
    FollowPosition(self, *target);
    FollowRotation(self, *target);
    FollowScale(self, *target);
}

void FollowTransform::FollowPosition(plat::Transform& self, const plat::Transform& to) const {
    glm::vec3 current = self.Position(), wanted = to.Position() + followPosition.offset;
    if (SquaredDistance(current, wanted) < kSame) return;
    self.SetPosition(Step(current, Desired(current, wanted, followPosition), followPosition.speed));
}

void FollowTransform::FollowRotation(plat::Transform& self, const plat::Transform& to) const {
    glm::vec3 current = self.EulerAngles(), wanted = to.EulerAngles() + followRotation.offset;
    if (SquaredDistance(current, wanted) < kSame) return;
    // The axes are chosen in Euler degrees, but glm builds the quaternion from radians.
    glm::quat desired = glm::quat(glm::radians(Desired(current, wanted, followRotation)));
    float speed = followRotation.speed;
    if (Approximately(speed, 1.0f)) {
        self.SetRotation(desired);
        return;
    }
    // Blending quaternions takes the short way round; blending Euler angles from 359 to 1 degree
    // would turn almost a full circle back.
    glm::quat next = glm::slerp(self.Rotation(), desired, std::clamp(speed, 0.0f, 1.0f));
    float rest = glm::degrees(glm::angle(glm::inverse(next) * desired));
    // A quaternion and its negative are the same rotation, so the angle can come out the long way:
    // 350 degrees means 10 left.
    if (rest > 180.0f) rest = 360.0f - rest;
    self.SetRotation(rest < speed / 10.0f ? desired : next);
}

void FollowTransform::FollowScale(plat::Transform& self, const plat::Transform& to) const {
    glm::vec3 current = self.LossyScale(), wanted = to.LossyScale() + followScale.offset;
    if (SquaredDistance(current, wanted) < kSame) return;
    SetWorldScale(self, Step(current, Desired(current, wanted, followScale), followScale.speed));
}

void Unique::Start() {
    // An empty list means the object's own components. Transform is left out because it would
    // match on other objects everywhere, and Unique because it is just the checker.
    if (componentsToCheck.empty())
        for (auto& component : GameObject().GetComponents<plat::Component>())
            if (!plat::Cast<plat::Transform>(component) && !plat::Cast<Unique>(component))
                componentsToCheck.push_back(component);
    auto& scenes = plat::Engine::Current().Scenes();
    std::vector<plat::Ref<plat::Scene>> all = scenes.LoadedScenes();
    all.push_back(plat::Ref<plat::Scene>(&scenes.KeptScene()));
    for (auto& component : componentsToCheck) {
        if (!component) continue;
        const plat::Component& checked = *component;
        const std::type_info& type = typeid(checked);
        const plat::TypeInfo* registered = plat::TypeRegistry::Find(typeid(checked));
        // The same type, or one derived from it.
        auto matches = [&type, registered](const plat::Component& found) {
            // An exact match works without registration; derived types are recognised only when
            // both types are registered.
            if (typeid(found) == type) return true;
            const plat::TypeInfo* info = registered ? plat::TypeRegistry::Find(typeid(found)) : nullptr;
            return info && info->IsA(*registered);
        };
        for (auto& scene : all)
            for (auto& root : scene->RootObjects())
                for (auto& other : root->GetComponentsInChildren<plat::Component>(false))
                    if (const plat::Component& found = *other; matches(found) && &found.GameObject() != &GameObject()) {
                        // One match is enough. The return must follow at once, as this component
                        // goes with its object.
                        GameObject().DestroyImmediate();
                        return;
                    }
    }
    // Reached only when no copy was found. The component then removes itself, its single check
    // being done.
    if (keepAlive) GameObject().KeepAcrossLoads();
    Destroy();
}

}  // namespace kestrel::util
