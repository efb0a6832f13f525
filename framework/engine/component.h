// The base of every view: a framework view on its scene object, offered to services through IComponent.
#pragma once

#include <string>

#include "framework/engine/child_cache.h"
#include "framework/engine/transform.h"
#include "platform/inject/view.h"
#include "platform/scene/game_object.h"

namespace kestrel::engine {

// What services, effects and controllers see of a view.
class IComponent {
  public:
    virtual ~IComponent() = default;

    virtual plat::Ref<ITransform> Transform() = 0;
    virtual void SetGameObjectActive(bool active) = 0;
    virtual std::string Name() const = 0;
    virtual plat::GameObject& GameObject() const = 0;
    virtual void AddChild(plat::GameObject& child) = 0;
    virtual void SetLayer(int layer, bool recursive) = 0;
    virtual void DestroyObject() = 0;
    virtual void SetParent(const plat::Ref<ITransform>& transform) = 0;
    virtual void SetParent(const plat::Ref<ITransform>& parent, bool worldPositionStays) = 0;

    // The C on the same object, or empty.
    template <class C>
    plat::Ref<C> Component() {
        return Transform()->template Component<C>();
    }
    // The first C below the object, the object itself excluded.
    template <class C>
    plat::Ref<C> ComponentInChildren(bool includeInactive = false) {
        return Transform()->template ComponentInChildren<C>(includeInactive);
    }
    template <class C>
    plat::Ref<C> Add() {
        return GameObject().template AddComponent<C>();
    }
    // A parentless copy of the object; with retainName it bears the original's name, else the engine's copy name.
    template <class C>
    plat::Ref<C> Clone(bool retainName) {
        plat::Ref<plat::GameObject> copy = CloneObject(retainName);
        return copy ? copy->template GetComponent<C>() : plat::Ref<C>();
    }

  protected:
    virtual plat::Ref<plat::GameObject> CloneObject(bool retainName) = 0;
};

class EngineComponent : public plat::View, public virtual IComponent {
  public:
    using IComponent::Clone;
    using IComponent::Component;
    using IComponent::ComponentInChildren;
    plat::Ref<ITransform> Transform() final;
    void SetGameObjectActive(bool active) final;
    std::string Name() const final;
    plat::GameObject& GameObject() const override { return plat::View::GameObject(); }
    void AddChild(plat::GameObject& child) final;
    void SetLayer(int layer, bool recursive) final;
    void DestroyObject() final;
    void SetParent(const plat::Ref<ITransform>& transform) final;
    void SetParent(const plat::Ref<ITransform>& parent, bool worldPositionStays) final;
    // Made on first read and kept for the component's life.
    IChildCache& Children();

    // Views that work outside a context (tests, tools) answer false.
    bool RequiresContext() const override { return requiresContext_; }
    void SetRequiresContext(bool required) { requiresContext_ = required; }

  protected:
    plat::Ref<plat::GameObject> CloneObject(bool retainName) final;

  private:
    plat::Ref<EngineTransform> wrapped_;
    plat::Ref<ChildCache> children_;
    bool requiresContext_ = true;
};

}  // namespace kestrel::engine
