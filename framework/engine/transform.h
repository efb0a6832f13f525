// The engine-independent face of a transform: services and effects hold transforms through ITransform only.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace kestrel::engine {

// Which axes a rotation turns about: the object's own or the world's.
enum class Space { Self, World };

class ITransform {
  public:
    virtual ~ITransform() = default;

    virtual plat::Ref<plat::GameObject> GameObject() const = 0;
    virtual glm::vec3 Position() const = 0;
    virtual void SetPosition(glm::vec3 position) = 0;
    virtual glm::vec3 LocalPosition() const = 0;
    virtual void SetLocalPosition(glm::vec3 position) = 0;
    virtual glm::quat Rotation() const = 0;
    virtual void SetRotation(glm::quat rotation) = 0;
    virtual glm::vec3 EulerAngles() const = 0;
    virtual void SetEulerAngles(glm::vec3 degrees) = 0;
    virtual glm::vec3 LocalEulerAngles() const = 0;
    virtual void SetLocalEulerAngles(glm::vec3 degrees) = 0;
    // Never empty: a root transform answers a wrapper whose RealTransform is null.
    virtual plat::Ref<ITransform> Parent() = 0;
    // Null moves the transform to the scene root; the world position stays.
    virtual void SetParent(plat::Ref<ITransform> parent) = 0;
    virtual glm::quat LocalRotation() const = 0;
    virtual void SetLocalRotation(glm::quat rotation) = 0;
    virtual glm::vec3 LocalScale() const = 0;
    virtual void SetLocalScale(glm::vec3 scale) = 0;
    virtual glm::vec3 LossyScale() const = 0;
    // Sets the local scale so that the world scale becomes `scale` (0 on axes whose world scale is 0).
    virtual void SetLossyScale(glm::vec3 scale) = 0;
    virtual void ResetToIdentity() = 0;
    virtual void Rotate(glm::vec3 eulerAngles, Space relativeTo = Space::Self) = 0;
    virtual void SetParentTransform(plat::Transform* parent, bool worldPositionStays = true) = 0;
    virtual void SetParent(const plat::Ref<ITransform>& parent, bool worldPositionStays) = 0;
    // A new wrapper of the descendant by name or slash path, or empty.
    virtual plat::Ref<ITransform> Find(std::string_view name) const = 0;
    virtual void DestroyChildren() = 0;
    virtual int ChildCount() const = 0;
    virtual int ActiveChildCount() const = 0;
    virtual plat::Ref<ITransform> GetChild(int index) const = 0;
    virtual std::vector<plat::Ref<ITransform>> GetChildren() const = 0;
    virtual glm::vec3 Forward() const = 0;
    virtual void SetForward(glm::vec3 forward) = 0;
    virtual glm::vec3 Up() const = 0;
    virtual void SetUp(glm::vec3 up) = 0;
    virtual void LookAt(glm::vec3 point) = 0;
    virtual void Rotate(glm::vec3 axis, float angle, Space relativeTo) = 0;
    // The wrapped engine transform; null for the wrapper of "no parent".
    virtual plat::Transform* RealTransform() const = 0;

    // The component of type C on the transform's object, or empty.
    template <class C>
    plat::Ref<C> Component() const {
        auto owner = GameObject();
        return owner ? owner->GetComponent<C>() : plat::Ref<C>();
    }
    // The first C below the object (children in sibling order, each with its subtree), never on the object itself.
    template <class C>
    plat::Ref<C> ComponentInChildren(bool includeInactive = false) const;
    // The C on the object itself or its nearest ancestor.
    template <class C>
    plat::Ref<C> ComponentInParent() const {
        auto owner = GameObject();
        return owner ? owner->GetComponentInParent<C>(true) : plat::Ref<C>();
    }
};

class EngineTransform : public plat::Object, public ITransform {
  public:
    // A null transform makes the wrapper of "no parent".
    explicit EngineTransform(plat::Transform* transform);

    plat::Ref<plat::GameObject> GameObject() const override;
    glm::vec3 Position() const override;
    void SetPosition(glm::vec3 position) override;
    glm::vec3 LocalPosition() const override;
    void SetLocalPosition(glm::vec3 position) override;
    glm::quat Rotation() const override;
    void SetRotation(glm::quat rotation) override;
    glm::vec3 EulerAngles() const override;
    void SetEulerAngles(glm::vec3 degrees) override;
    glm::vec3 LocalEulerAngles() const override;
    void SetLocalEulerAngles(glm::vec3 degrees) override;
    plat::Ref<ITransform> Parent() override;
    void SetParent(plat::Ref<ITransform> parent) override;
    glm::quat LocalRotation() const override;
    void SetLocalRotation(glm::quat rotation) override;
    glm::vec3 LocalScale() const override;
    void SetLocalScale(glm::vec3 scale) override;
    glm::vec3 LossyScale() const override;
    void SetLossyScale(glm::vec3 scale) override;
    void ResetToIdentity() override;
    void Rotate(glm::vec3 eulerAngles, Space relativeTo = Space::Self) override;
    void SetParentTransform(plat::Transform* parent, bool worldPositionStays = true) override;
    void SetParent(const plat::Ref<ITransform>& parent, bool worldPositionStays) override;
    plat::Ref<ITransform> Find(std::string_view name) const override;
    void DestroyChildren() override;
    int ChildCount() const override;
    int ActiveChildCount() const override;
    plat::Ref<ITransform> GetChild(int index) const override;
    std::vector<plat::Ref<ITransform>> GetChildren() const override;
    glm::vec3 Forward() const override;
    void SetForward(glm::vec3 forward) override;
    glm::vec3 Up() const override;
    void SetUp(glm::vec3 up) override;
    void LookAt(glm::vec3 point) override;
    void Rotate(glm::vec3 axis, float angle, Space relativeTo) override;
    plat::Transform* RealTransform() const override { return transform_.Peek(); }

  private:
    plat::Transform& Real() const { return *transform_; }

    plat::Ref<plat::Transform> transform_;
    plat::Ref<EngineTransform> parent_;
};

namespace detail {
// Depth-first over the children of `root`, each child before its own subtree; the root is never searched.
template <class C>
plat::Ref<C> FindInChildren(const plat::Transform& root, bool includeInactive) {
    for (plat::Transform* child : root.Children()) {
        const plat::GameObject& object = child->GameObject();
        if (!includeInactive && !object.ActiveInHierarchy()) continue;
        if (auto found = object.GetComponent<C>()) return found;
        if (auto found = FindInChildren<C>(*child, includeInactive)) return found;
    }
    return {};
}
}  // namespace detail

template <class C>
plat::Ref<C> ITransform::ComponentInChildren(bool includeInactive) const {
    plat::Transform* real = RealTransform();
    return real ? detail::FindInChildren<C>(*real, includeInactive) : plat::Ref<C>();
}

}  // namespace kestrel::engine
