/*
 * Stores each object's local pose and derives its world pose through the parent links. The local
 * setters mark this transform and its descendants dirty, and LocalToWorld rebuilds a matrix when
 * it is next asked for, ancestors first. The world setters convert into the parent's space and
 * then go through the local setters. The child list holds references to objects while parent_ is a
 * plain pointer back, so SetParent, AttachChild and DetachChild have to keep both sides in step.
 */
#include "platform/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/scene.h"
#include "platform/scene/shape_stamps.h"

namespace plat {

// localEulerAngles and localRotation are two views of one stored value, localRotation_, so writing
// either changes both.
PLAT_REGISTER(Transform, Component, PLAT_PROPERTY(localPosition, LocalPosition, SetLocalPosition),
              PLAT_PROPERTY(localEulerAngles, LocalEulerAngles, SetLocalEulerAngles),
              PLAT_PROPERTY(localRotation, LocalRotation, SetLocalRotation),
              PLAT_PROPERTY(localScale, LocalScale, SetLocalScale));

namespace {

constexpr float kDegrees = 57.29577951308232f;

// Brings an angle into 0..360: -450 leaves -90 after fmod and becomes 270.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Rounding just below a whole turn reads back as 0, not 359.99998.
    if (wrapped >= 360.0f - 1e-4f || wrapped < 1e-4f) wrapped = 0.0f;
    return wrapped;
}

// The rotation that turns from onto to (both unit vectors).
glm::quat FromTo(glm::vec3 from, glm::vec3 to) {
    float cosine = glm::dot(from, to);
    if (cosine > 0.999999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Opposite vectors have no usable cross product, so the half turn takes an axis perpendicular
    // to from: x cross from, or y cross from when from lies along x.
    if (cosine < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::angleAxis(std::acos(cosine), glm::normalize(glm::cross(from, to)));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    forward = glm::normalize(forward);
    glm::vec3 side = glm::cross(up, forward);
    if (glm::dot(side, side) < 1e-10f) {
        // Looking straight along up: any side will do; keep it stable.
        up = std::fabs(forward.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    }
    // The left-handed form turns +z onto forward, which is the axis Forward() reads.
    return glm::quatLookAtLH(forward, up);
}

}  // namespace

glm::quat EulerToQuat(glm::vec3 degrees) {
    glm::vec3 radians = degrees / kDegrees;
    return glm::angleAxis(radians.y, glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::angleAxis(radians.x, glm::vec3(1.0f, 0.0f, 0.0f)) *
           glm::angleAxis(radians.z, glm::vec3(0.0f, 0.0f, 1.0f));
}

// Undoes EulerToQuat, though not always with the same numbers: x comes from asin and so lies
// within 90 degrees of 0 before wrapping. Angles of (100, 0, 0) read back as (80, 180, 180), the
// same rotation.
glm::vec3 QuatToEuler(glm::quat rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the element just past 1, where asin gives NaN.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or 270 degrees, y and z turn about the same line and can't be told apart,
        // so y takes the whole turn: (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kDegrees), Wrap360(y * kDegrees), Wrap360(z * kDegrees)};
}

Transform::Transform() {
    SetUpdates(false);
}

Transform::~Transform() {
    ForgetShapeStamp(*this);
    // Children that outlive this transform would otherwise keep a dangling parent pointer.
    for (auto& child : children_)
        if (plat::GameObject* object = child.Peek()) object->transform_->parent_ = nullptr;
}

// The early return relies on a dirty transform having only dirty descendants. That holds because
// LocalToWorld cleans the parent before the child.
void Transform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    for (auto& child : children_)
        if (plat::GameObject* object = child.Peek()) object->transform_->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 position) {
    localPosition_ = position;
    // Clearing the flag first makes MarkDirty visit the children even if this transform was dirty
    // already.
    dirty_ = false;
    MarkDirty();
    LocalPositionChanged();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    localRotation_ = glm::normalize(rotation);
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    localScale_ = scale;
    dirty_ = false;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2 and position (5, 0,
        // 0), the point (1, 0, 0) lands on (7, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

// Inverts the matrix at each call; only LocalToWorld is cached.
glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

// Under a parent at (10, 0, 0) with scale 2, the world point (14, 0, 0) is stored as local (2, 0,
// 0).
void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(position, 1.0f)) : position);
}

// Multiplies the rotations up the chain instead of reading the matrix, so scale never mixes into
// the result.
glm::quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

void Transform::SetForward(glm::vec3 forward) {
    if (glm::dot(forward, forward) < 1e-12f) return;
    SetRotation(LookRotation(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
}

// Replaces the rotation with the shortest turn from +y to up; the previous heading is not kept. A
// zero vector changes nothing.
void Transform::SetUp(glm::vec3 up) {
    if (glm::dot(up, up) < 1e-12f) return;
    SetRotation(FromTo(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(up)));
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 direction = target - Position();
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::Rotate(glm::vec3 degrees, bool worldSpace) {
    glm::quat turn = EulerToQuat(degrees);
    if (worldSpace) {
        // A turn on the left acts about the world axes, one on the right about the transform's
        // own.
        SetRotation(turn * Rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

void Transform::Rotate(glm::vec3 axis, float degrees, bool worldSpace) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    glm::quat turn = glm::angleAxis(degrees / kDegrees, glm::normalize(axis));
    if (worldSpace) {
        SetRotation(turn * Rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

// An own-axes offset is rotated but not scaled, so its length is in world units.
void Transform::Translate(glm::vec3 offset, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? offset : TransformDirection(offset)));
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
    return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::TransformDirection(glm::vec3 direction) const {
    return Rotation() * direction;
}
glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
    return glm::inverse(Rotation()) * direction;
}
// The w of 0 leaves out translation but keeps scale, unlike TransformDirection, which only
// rotates.
glm::vec3 Transform::TransformVector(glm::vec3 vector) const {
    return glm::vec3(LocalToWorld() * glm::vec4(vector, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(glm::vec3 vector) const {
    return glm::vec3(WorldToLocal() * glm::vec4(vector, 0.0f));
}

// Works in a fixed order: read the world pose, move the object between child lists or scene roots,
// restore the pose, notify, then switch activity. A cycle throws before anything has changed.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsChildOf(*this)))
        throw std::logic_error("a transform cannot become a child of its own descendant");
    plat::GameObject& object = GameObject();
    if (object.IsTornDown()) return;
    // The old parent's list may hold the last reference, and detaching drops it.
    Ref<plat::GameObject> keep(&object);
    // These must be read while parent_ is still the old parent.
    glm::vec3 worldPosition = Position();
    glm::quat worldRotation = Rotation();
    glm::vec3 worldScale = LossyScale();
    bool wasActive = object.ActiveInHierarchy();

    if (parent_) {
        parent_->DetachChild(*this);
    } else {
        object.OwnerScene().RemoveRoot(object);
    }
    parent_ = parent;
    if (parent) {
        Scene& scene = parent->GameObject().OwnerScene();
        if (&scene != &object.OwnerScene()) object.MoveToScene(scene);
        parent->AttachChild(*this, -1);
    } else {
        object.OwnerScene().AddRoot(object);
    }
    dirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        glm::vec3 scale;
        // A world scale of 6 under a parent of scale 2 becomes 3. A parent scale of 0 gives 0
        // instead of a division by zero.
        for (int axis = 0; axis < 3; ++axis)
            scale[axis] = parentScale[axis] == 0.0f ? 0.0f : worldScale[axis] / parentScale[axis];
        // Written without marking dirty, because the two setters below do that.
        localScale_ = scale;
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    ParentChanged();
    MarkLayoutDirty(*this);
    ShapeChanged(*this);
    HierarchyChanged();

    // Moving between active and inactive parents changes the object's effective state without
    // touching the object itself, so the whole tree is switched here, once links and pose are
    // final.
    bool nowActive = object.ActiveInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive) {
            object.ActivateTree();
        } else {
            object.DeactivateTree();
        }
    }
}

Transform& Transform::Root() {
    Transform* at = this;
    while (at->parent_) at = at->parent_;
    return *at;
}

Transform& Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) throw std::out_of_range(fmt::format("no child at index {}", index));
    return children_[static_cast<std::size_t>(index)]->Transform();
}

// Skips entries whose object is gone, so the result can be shorter than ChildCount().
std::vector<Transform*> Transform::Children() const {
    std::vector<Transform*> result;
    result.reserve(children_.size());
    for (auto& child : children_)
        if (plat::GameObject* object = child.Peek()) result.push_back(object->transform_);
    return result;
}

int Transform::SiblingIndex() const {
    if (!parent_) return GameObject().OwnerScene().RootIndex(GameObject());
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].Peek() == &GameObject()) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    plat::GameObject& object = GameObject();
    if (!parent_) {
        Scene& scene = object.OwnerScene();
        scene.RemoveRoot(object);
        scene.AddRoot(object, index);
        return;
    }
    Transform* parent = parent_;
    Ref<plat::GameObject> keep(&object);
    // The index counts places after removal: moving A to 1 in A, B, C leaves B, C and then gives
    // B, A, C.
    parent->DetachChild(*this);
    parent->AttachChild(*this, index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->parent_)
        if (at == &ancestor) return true;
    return false;
}

// Takes one path segment per pass and matches it against direct children only. The first match in
// sibling order is final: if two children are named "a", "a/b" searches just the first. An empty
// path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (auto& child : at->children_) {
            const plat::GameObject* object = child.Peek();
            if (object && object->Name() == name) {
                next = object->transform_;
                break;
            }
        }
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

void Transform::DestroyChildren() {
    // Loops over a copy, so changes to children_ during Destroy can't disturb the iteration.
    auto children = children_;
    for (auto& child : children)
        if (child) child->Destroy();
}

void Transform::ResetToIdentity() {
    localRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    localScale_ = glm::vec3(1.0f);
    // Goes last because this setter also marks the directly written rotation and scale as dirty.
    SetLocalPosition(glm::vec3(0.0f));
}

// A negative index or one past the end appends, which is how SetAsLastSibling can pass the largest
// int.
void Transform::AttachChild(Transform& child, int index) {
    Ref<plat::GameObject> object(&child.GameObject());
    auto at = index < 0 || index >= ChildCount() ? children_.end() : children_.begin() + index;
    children_.insert(at, object);
    child.parent_ = this;
    MarkLayoutDirty(*this);
    ShapeChanged(*this);
    HierarchyChanged();
}

// Leaves child.parent_ as it was; the caller sets it or attaches the child again.
void Transform::DetachChild(Transform& child) {
    const plat::GameObject* object = &child.GameObject();
    std::erase_if(children_, [&](const Ref<plat::GameObject>& other) { return other.Peek() == object; });
    MarkLayoutDirty(*this);
    ShapeChanged(*this);
    HierarchyChanged();
}

}  // namespace plat
