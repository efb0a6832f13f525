// Components: the behaviour attached to scene objects, and their life cycle.
//
// The engine calls, in this order: Awake (when the component is created on an active object, or when its object is
// first activated), OnEnable (each time it becomes enabled and active), Start (before its first Update, after every
// creation of that frame), then Update, FixedUpdate and LateUpdate each frame; OnDisable (whenever it stops being
// enabled and active, also before it is destroyed) and OnDestroy last. An exception that escapes one of them is
// logged with the object's path and ends only that call.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/routine.h"

namespace plat {

class GameObject;
class Transform;
class Engine;

// What a component needs on its object: declare `using Requires = plat::Requires<A, B>;` in the class, and
// AddComponent adds missing A and B first.
template <class... Ts>
struct Requires {};

class Component : public Object {
  public:
    Component();
    ~Component() override;

    // The object this component sits on. Throws StaleReference once that object was freed.
    plat::GameObject& GameObject() const;
    plat::Transform& Transform() const;
    // True while the component is attached and its object exists (also when destroyed but still readable).
    bool HasGameObject() const { return gameObject_ != nullptr || heldObject_.IsReadable(); }

    // The enabled flag: a disabled component gets no Update and no OnEnable.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object that is active in the hierarchy. While a subtree is being activated this holds
    // from the moment every component in it is awake, also for those whose OnEnable is still to come.
    bool IsActiveAndEnabled() const;

    // Destroys the component at the end of the frame.
    void Destroy();
    // Destroys the component now: OnDisable, OnDestroy. Safe inside its own callbacks.
    void DestroyImmediate();

    // Starts a routine on this component; its first step runs inside this call.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // The routines of this component that still run, in start order.
    std::vector<RoutineHandle> Routines() const;

    // The object's path for logs: "Scene/Root/Child (Type)".
    std::string Describe() const override;

    // Whether a copy of the object (GameObject::Clone) gets a copy of this component. Components that something
    // attaches to a live object for its own bookkeeping answer false: the copy gets its own when it wakes.
    virtual bool ClonedWithObject() const { return true; }

    // Engine side.
    bool IsAwake() const { return awake_; }
    bool IsStarted() const { return started_; }

  protected:
    // Components that take no part in the frame (transforms) say so in their constructor.
    void SetUpdates(bool updates) { updates_ = updates; }
    // Marks the tree's layout as changed (platform/scene/layout_marks.h), for settings that the layout reads.
    void MarkLayoutChanged() const;
    // Sets a setting that the layout reads, marking the tree when the value changes.
    template <class T>
    void SetLayoutInput(T& setting, const T& value) {
        if (setting == value) return;
        setting = value;
        MarkLayoutChanged();
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Inside Destroy() of Object: the immediate form.
    void OnDestroyed() override;

  private:
    friend class GameObject;
    friend class Engine;
    // Awake, then OnEnable when the component may be enabled.
    void Wake();
    // Awake alone; false when the component was awake already or cannot wake. The activation of a subtree wakes all
    // of it this way first and enables it after.
    bool Awaken();
    bool WantsEnabled() const;
    // Calls OnEnable or OnDisable when the component's enabled-and-active state changed.
    void SyncEnabled();
    void RemoveEndedRoutine(RoutineTask& task);

    plat::GameObject* gameObject_ = nullptr;  // while attached; the object holds this component
    Ref<plat::GameObject> heldObject_;        // after removal from its object, to keep it readable
    std::vector<RoutineHandle> routines_;
    bool enabled_ = true;
    bool awake_ = false;
    bool enableCalled_ = false;
    bool enablePending_ = false;  // awake within an activation whose enabling pass has not reached it yet
    bool started_ = false;
    bool tornDown_ = false;
    bool updates_ = true;  // false for components that never take part in the frame (transforms)
};

}  // namespace plat
