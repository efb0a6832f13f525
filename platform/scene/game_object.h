// Scene objects: a named node of the scene tree with its transform and components.
//
// Objects are made with GameObject::Create and live in the scope of their scene. Destroy() takes effect at the end
// of the frame, DestroyImmediate() at once; either way the object then tests false through its Refs but stays
// readable, and usable as a map key, while something refers to it.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace plat {

class Scene;
class RectTransform;

namespace detail {
template <class T, class = void>
struct RequiresOf {
    using type = Requires<>;
};
template <class T>
struct RequiresOf<T, std::void_t<typename T::Requires>> {
    using type = typename T::Requires;
};
}  // namespace detail

// How Clone makes a copy.
struct CloneOptions {
    plat::Transform* parent = nullptr;
    bool worldPositionStays = false;
    // The copy's root starts inactive, so that it can be filled in before it wakes.
    bool startInactive = false;
    // The copy's name; empty keeps the original's name.
    std::string name;
};

class GameObject : public Object {
    struct Key {
        explicit Key() = default;
    };

  public:
    // A new active object with a Transform, at the root of the scene (default: the scene of the current scope,
    // else the active scene).
    static Ref<GameObject> Create(std::string name = "GameObject", Scene* scene = nullptr);
    // The same with a RectTransform in place of the Transform.
    static Ref<GameObject> CreateUi(std::string name, plat::Transform* parent = nullptr);
    // A new object in the given scene, with a RectTransform when rect.
    static Ref<GameObject> Create(std::string name, Scene* scene, bool rect);
    GameObject(Key, std::string name, Scene& scene, bool rect);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Render layer 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer, bool withChildren = false);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Activating wakes the components that have not woken and enables the enabled ones; deactivating disables them
    // and ends the routines below.
    void SetActive(bool active);

    plat::Transform& Transform() const { return *transform_; }
    Scene& OwnerScene() const { return *scene_; }

    // Adds a component, after the ones it requires. On an active object it wakes inside this call.
    template <class T>
    Ref<T> AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "components derive from plat::Component");
        AddRequired(static_cast<typename detail::RequiresOf<T>::type*>(nullptr));
        Ref<T> component = NewIn<T>(OwnerScope());
        Attach(*component);
        return component;
    }
    // Adds a component made elsewhere (by the type registry, say).
    void AddComponent(const Ref<Component>& component) { Attach(*component); }
    template <class T>
    Ref<T> GetOrAddComponent() {
        Ref<T> found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }

    // The first component that is a T (a class or an interface), or an empty Ref.
    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& component : components_)
            if (component)
                if (T* cast = dynamic_cast<T*>(component.Peek())) return Ref<T>(cast);
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> result;
        for (const auto& component : components_)
            if (component)
                if (T* cast = dynamic_cast<T*>(component.Peek())) result.emplace_back(cast);
        return result;
    }
    // This object and its descendants, depth first in sibling order; inactive objects only when asked.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        Walk(includeInactive, [&](const GameObject& object) {
            found = object.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> result;
        Walk(includeInactive, [&](const GameObject& object) {
            for (auto& component : object.GetComponents<T>()) result.push_back(std::move(component));
            return true;
        });
        return result;
    }
    // This object, then its ancestors upwards; inactive ones only when asked.
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        for (const plat::Transform* at = transform_; at; at = at->Parent()) {
            const GameObject& object = at->GameObject();
            if (!includeInactive && !object.ActiveInHierarchy()) continue;
            if (Ref<T> found = object.GetComponent<T>()) return found;
        }
        return {};
    }
    // Every live component, the Transform first, in order.
    std::vector<Ref<Component>> Components() const;

    // A descendant by name or path "a/b/c"; an empty Ref when none.
    Ref<GameObject> FindChild(std::string_view path) const;

    // Destroys the object and its descendants at the end of the frame.
    void Destroy();
    // Destroys them now: OnDisable, OnDestroy, then marks them dead. Safe inside their own callbacks.
    void DestroyImmediate();
    // Moves the object (a root) into the scene that is kept across scene loads.
    void KeepAcrossLoads();
    // The same, with the tree living in the given scope: it is freed whole when that scope ends (Engine::EndScope),
    // cycles included.
    void KeepAcrossLoads(Scope& scope);

    // Copies a live tree: components made through the type registry, listed fields copied, references inside the
    // tree pointing at the copies. What a component does not list (run-time state) is not copied.
    Ref<GameObject> Clone(const CloneOptions& options = {}) const;
    // Clones and returns the copy's T.
    template <class T>
    Ref<T> Clone(const CloneOptions& options = {}) const {
        return Clone(options)->GetComponent<T>();
    }

    // "Scene/Root/Child" for logs.
    std::string Path() const;
    std::string Describe() const override { return Path(); }

    // Engine side: calls fn for this object and its descendants, pre-order; fn returns false to stop.
    template <class F>
    bool Walk(bool includeInactive, F&& fn) const;
    const std::vector<Ref<Component>>& ComponentList() const { return components_; }
    void MoveToScene(Scene& scene);
    bool IsTornDown() const { return tornDown_; }

  protected:
    void OnDestroyed() override;

  private:
    void TakeInto(Scope& scope);
    friend class Component;
    friend class plat::Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;

    template <class... Ts>
    void AddRequired(Requires<Ts...>*) {
        (AddIfMissing<Ts>(), ...);
    }
    template <class T>
    void AddIfMissing() {
        if (!GetComponent<T>()) AddComponent<T>();
    }
    void Attach(Component& component);
    void Detach(Component& component);
    // Wakes the components of this active subtree, all of them, and then enables them.
    void ActivateTree();
    void WakeTree(std::vector<Ref<Component>>& woken);
    // Disables the components and stops the routines of this subtree, which just became inactive.
    void DeactivateTree();
    // OnDisable, then OnDestroy, over the whole subtree; then marks it dead.
    void TearDown();
    void CollectTree(std::vector<GameObject*>& into);
    bool CanWake() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool tornDown_ = false;
    Scene* scene_;
    plat::Transform* transform_ = nullptr;  // components_[0]
    std::vector<Ref<Component>> components_;
};

template <class F>
bool GameObject::Walk(bool includeInactive, F&& fn) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    if (!fn(*this)) return false;
    for (const auto& child : transform_->children_)
        if (const GameObject* object = child.Peek())
            if (!object->Walk(includeInactive, fn)) return false;
    return true;
}

}  // namespace plat
