// Transforms: position, rotation and scale in a hierarchy. +y is up, +z forward, +x right; angles are degrees.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace plat {

class GameObject;

class Transform : public Component {
  public:
    Transform();
    ~Transform() override;

    // Local pose, relative to the parent.
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale);
    // Euler angles read back in 0..360: z, then x, then y, about the parent's axes.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    // World pose.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // The world scale, exact while no ancestor is both rotated and scaled unevenly.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    void SetForward(glm::vec3 forward);
    void SetUp(glm::vec3 up);

    // Turns so that forward points at the world point, with up as near to worldUp as can be.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
    // Rotates by Euler angles about the own axes (or the world's).
    void Rotate(glm::vec3 degrees, bool worldSpace = false);
    void Rotate(glm::vec3 axis, float degrees, bool worldSpace = false);
    void Translate(glm::vec3 offset, bool worldSpace = false);

    glm::vec3 TransformPoint(glm::vec3 point) const;
    glm::vec3 InverseTransformPoint(glm::vec3 point) const;
    glm::vec3 TransformDirection(glm::vec3 direction) const;
    glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
    glm::vec3 TransformVector(glm::vec3 vector) const;
    glm::vec3 InverseTransformVector(glm::vec3 vector) const;

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;

    // Hierarchy. Re-parenting keeps the world pose when worldPositionStays, else the local pose. A null parent is
    // the scene root. An object moved under a parent of another scene joins that scene.
    plat::Transform* Parent() const { return parent_; }
    void SetParent(plat::Transform* parent, bool worldPositionStays = true);
    plat::Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    plat::Transform& Child(int index) const;
    std::vector<plat::Transform*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const plat::Transform& ancestor) const;
    // A descendant by name or by path "a/b/c" below this transform; null when none.
    plat::Transform* Find(std::string_view path) const;
    // Each direct child's object, destroyed at the end of the frame.
    void DestroyChildren();

    // Sets position 0, rotation identity, scale 1.
    void ResetToIdentity();

  protected:
    // Called when the local position was set directly or the parent changed.
    virtual void LocalPositionChanged() {}
    virtual void ParentChanged() {}
    void MarkDirty();
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

  private:
    friend class GameObject;
    friend class Scene;
    void AttachChild(plat::Transform& child, int index);
    void DetachChild(plat::Transform& child);

    plat::Transform* parent_ = nullptr;            // the parent holds this transform's object
    std::vector<Ref<plat::GameObject>> children_;  // in sibling order
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool dirty_ = true;
};

// Converts Euler angles (degrees; z, then x, then y) to a rotation and back (each in 0..360).
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat rotation);

}  // namespace plat
