/*
 * Adapts a platform transform to the engine's transform interface, mostly by forwarding each call
 * through Real(). Relatives are handed out as new wrappers, so two wrappers can stand for the same
 * transform and should be compared by their real transforms. Only the parent's wrapper is cached,
 * and it is checked against the platform's current parent whenever it is asked for.
 */
#include "framework/engine/transform.h"

namespace kestrel::engine {

EngineTransform::EngineTransform(plat::Transform* transform) : transform_(transform) {}

// Tests the pointer itself instead of going through Real(), so a wrapper around null yields an
// empty reference.
plat::Ref<plat::GameObject> EngineTransform::GameObject() const {
    return transform_ ? plat::Ref<plat::GameObject>(&transform_->GameObject()) : plat::Ref<plat::GameObject>();
}
glm::vec3 EngineTransform::Position() const {
    return Real().Position();
}
void EngineTransform::SetPosition(glm::vec3 position) {
    Real().SetPosition(position);
}
glm::vec3 EngineTransform::LocalPosition() const {
    return Real().LocalPosition();
}
void EngineTransform::SetLocalPosition(glm::vec3 position) {
    Real().SetLocalPosition(position);
}
glm::quat EngineTransform::Rotation() const {
    return Real().Rotation();
}
void EngineTransform::SetRotation(glm::quat rotation) {
    Real().SetRotation(rotation);
}
glm::vec3 EngineTransform::EulerAngles() const {
    return Real().EulerAngles();
}
void EngineTransform::SetEulerAngles(glm::vec3 degrees) {
    Real().SetEulerAngles(degrees);
}
glm::vec3 EngineTransform::LocalEulerAngles() const {
    return Real().LocalEulerAngles();
}
void EngineTransform::SetLocalEulerAngles(glm::vec3 degrees) {
    Real().SetLocalEulerAngles(degrees);
}

// The cached wrapper is reused while it still wraps the current parent.
plat::Ref<ITransform> EngineTransform::Parent() {
    plat::Transform* current = Real().Parent();
    // The check is needed because the parent can change without this cache being told, as the two
    // overloads taking worldPositionStays do. At the root this returns a wrapper around null, not
    // an empty reference, so testing the reference does not reveal a root.
    if (!parent_ || parent_->RealTransform() != current) parent_ = plat::New<EngineTransform>(current);
    return parent_;
}

void EngineTransform::SetParent(plat::Ref<ITransform> parent) {
    // A null parent detaches the transform to the root. In both branches the true argument keeps
    // the world position.
    if (!parent) {
        Real().SetParent(nullptr, true);
        parent_.Reset();
        return;
    }
    Real().SetParent(parent->RealTransform(), true);
    // Wraps the parent read back from the platform, so the cache reflects what was really set.
    parent_ = plat::New<EngineTransform>(Real().Parent());
}

glm::quat EngineTransform::LocalRotation() const {
    return Real().LocalRotation();
}
void EngineTransform::SetLocalRotation(glm::quat rotation) {
    Real().SetLocalRotation(rotation);
}
glm::vec3 EngineTransform::LocalScale() const {
    return Real().LocalScale();
}
void EngineTransform::SetLocalScale(glm::vec3 scale) {
    Real().SetLocalScale(scale);
}
glm::vec3 EngineTransform::LossyScale() const {
    return Real().LossyScale();
}

void EngineTransform::SetLossyScale(glm::vec3 scale) {
    // With the local scale at one, the world scale that is read next is what the ancestors alone
    // contribute. Dividing by it gives the local scale: under a parent scaled by 2, asking for 6
    // sets 3.
    Real().SetLocalScale(glm::vec3(1.0f));
    glm::vec3 world = Real().LossyScale();
    glm::vec3 local(0.0f);
    // An axis that the ancestors flatten to zero cannot reach any other size, so it gets 0 instead
    // of a division by zero.
    for (int axis = 0; axis < 3; ++axis) local[axis] = world[axis] == 0.0f ? 0.0f : scale[axis] / world[axis];
    Real().SetLocalScale(local);
}

void EngineTransform::ResetToIdentity() {
    Real().ResetToIdentity();
}

void EngineTransform::Rotate(glm::vec3 eulerAngles, Space relativeTo) {
    Real().Rotate(eulerAngles, relativeTo == Space::World);
}

void EngineTransform::SetParentTransform(plat::Transform* parent, bool worldPositionStays) {
    Real().SetParent(parent, worldPositionStays);
}

void EngineTransform::SetParent(const plat::Ref<ITransform>& parent, bool worldPositionStays) {
    // Leaves the cached parent wrapper as it is; Parent() replaces it on the next call if it no
    // longer matches.
    Real().SetParent(parent ? parent->RealTransform() : nullptr, worldPositionStays);
}

plat::Ref<ITransform> EngineTransform::Find(std::string_view name) const {
    plat::Transform* found = Real().Find(name);
    // Nothing found gives an empty reference, unlike Parent(), so the result can be tested
    // directly.
    return found ? plat::Ref<ITransform>(plat::New<EngineTransform>(found)) : plat::Ref<ITransform>();
}

void EngineTransform::DestroyChildren() {
    Real().DestroyChildren();
}
int EngineTransform::ChildCount() const {
    return Real().ChildCount();
}

int EngineTransform::ActiveChildCount() const {
    int count = 0;
    // Counts children active in the hierarchy, not just switched on themselves: under an inactive
    // object the count is 0.
    for (plat::Transform* child : Real().Children()) count += child->GameObject().ActiveInHierarchy() ? 1 : 0;
    return count;
}

plat::Ref<ITransform> EngineTransform::GetChild(int index) const {
    return plat::New<EngineTransform>(&Real().Child(index));
}

// The list is a snapshot with a new wrapper per child; children added or removed later do not
// change it.
std::vector<plat::Ref<ITransform>> EngineTransform::GetChildren() const {
    std::vector<plat::Ref<ITransform>> result;
    for (plat::Transform* child : Real().Children()) result.push_back(plat::New<EngineTransform>(child));
    return result;
}

glm::vec3 EngineTransform::Forward() const {
    return Real().Forward();
}
void EngineTransform::SetForward(glm::vec3 forward) {
    Real().SetForward(forward);
}
glm::vec3 EngineTransform::Up() const {
    return Real().Up();
}
void EngineTransform::SetUp(glm::vec3 up) {
    Real().SetUp(up);
}
void EngineTransform::LookAt(glm::vec3 point) {
    Real().LookAt(point);
}

void EngineTransform::Rotate(glm::vec3 axis, float angle, Space relativeTo) {
    // The platform takes a flag for world space, so any other value of Space is passed as false.
    Real().Rotate(axis, angle, relativeTo == Space::World);
}

}  // namespace kestrel::engine
