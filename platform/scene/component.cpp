/*
 * Drives a component through waking, enabling, disabling and teardown, and keeps the routines it
 * started. SyncEnabled compares what WantsEnabled asks for with enableCalled_, the state last
 * reported, and makes the OnEnable or OnDisable call when they differ; only teardown calls
 * OnDisable by itself. Callbacks go through the engine, and the flags change before each one, so
 * code that calls back in sees the new state. Destroy queues the teardown, while DestroyImmediate
 * carries it out.
 */
#include "platform/scene/component.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/type_name.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/shape_stamps.h"

namespace plat {

PLAT_REGISTER(Component, void);

Component::Component() = default;
Component::~Component() = default;

// Uses the held reference once the plain pointer is null, and throws StaleReference when neither
// leads to an object.
GameObject& Component::GameObject() const {
    if (gameObject_) return *gameObject_;
    if (heldObject_.IsReadable()) return *heldObject_.Get();
    throw StaleReference("the component's object no longer exists");
}

Transform& Component::Transform() const {
    return GameObject().Transform();
}

// Before waking this only stores the flag, as WantsEnabled stays false until awake_ is set; Wake
// then acts on it.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SyncEnabled();
}

void Component::Wake() {
    if (!Awaken()) return;
    SyncEnabled();
}

// Returns true only for the call that ran Awake. It does not enable anything: SyncEnabled has to
// follow, as in Wake.
bool Component::Awaken() {
    if (awake_ || tornDown_ || !gameObject_) return false;
    // Set before the callback, so a Wake from inside Awake does nothing.
    awake_ = true;
    Engine& engine = Engine::Current();
    engine.ComponentWoke(*this);
    engine.Call(*this, &Component::Awake, "Awake");
    return true;
}

bool Component::WantsEnabled() const {
    return awake_ && !tornDown_ && enabled_ && gameObject_ && !gameObject_->IsTornDown() &&
           gameObject_->ActiveInHierarchy();
}

bool Component::IsActiveAndEnabled() const {
    // A component with its enable pending already counts as active, though OnEnable has not run.
    return enableCalled_ || (enablePending_ && WantsEnabled());
}

void Component::MarkLayoutChanged() const {
    if (gameObject_) MarkLayoutDirty(gameObject_->Transform());
}

namespace {

// A component switching on or off changes the shape of its object's subtree and of the scenes.
void ShapeChangedOn(GameObject* object) {
    if (object) ShapeChanged(object->Transform());
    HierarchyChanged();
}

}  // namespace

void Component::SyncEnabled() {
    // Clearing the pending flag can change what IsActiveAndEnabled answers even when the return
    // below is taken, so the shape is marked first.
    if (enablePending_) ShapeChangedOn(gameObject_);
    enablePending_ = false;
    bool want = WantsEnabled();
    if (want == enableCalled_) return;
    // Set before the callback: if OnEnable calls SetEnabled(false), the nested SyncEnabled sees
    // true against false and calls OnDisable.
    enableCalled_ = want;
    ShapeChangedOn(gameObject_);
    // A component switching on or off may change what its tree lays out (a group, a fitter, a text, an object).
    if (gameObject_) MarkLayoutDirty(gameObject_->Transform());
    Engine::Current().Call(*this, want ? &Component::OnEnable : &Component::OnDisable, want ? "OnEnable" : "OnDisable");
}

// tornDown_ stays false here, so the component can still get callbacks and start routines until it
// is torn down.
void Component::Destroy() {
    if (tornDown_) return;
    Engine::Current().QueueDestroy(Ref<Object>(this));
}

void Component::DestroyImmediate() {
    if (tornDown_) return;
    if (gameObject_ && &gameObject_->Transform() == this)
        throw std::logic_error("a transform is destroyed only with its object");
    Ref<Component> keep(this);
    StopAllRoutines();
    if (enableCalled_) {
        // Cleared directly, because SyncEnabled would still find the component wanting to be
        // enabled. OnDisable runs only if OnEnable was reported.
        enableCalled_ = false;
        ShapeChangedOn(gameObject_);
        Engine::Current().Call(*this, &Component::OnDisable, "OnDisable");
    }
    // From here on waking, enabling and new routines are refused, and OnDestroyed does not start
    // the teardown again.
    tornDown_ = true;
    // A component that never woke gets no OnDestroy. Detaching comes after it, so the callback can
    // still reach its object.
    if (awake_) Engine::Current().Call(*this, &Component::OnDestroy, "OnDestroy");
    if (gameObject_) gameObject_->Detach(*this);
    Object::Destroy();
}

void Component::OnDestroyed() {
    // Reached through Object::Destroy(): run the immediate form, unless it already ran.
    if (!tornDown_) DestroyImmediate();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (routine.IsEmpty()) return {};
    if (tornDown_ || !gameObject_) {
        Log(LogLevel::Error, "{}: cannot start a routine on a destroyed component", Describe());
        return {};
    }
    Engine& engine = Engine::Current();
    RoutineHandle task = NewIn<RoutineTask>(OwnerScope(), engine, *this, routine.Release());
    // Listed before the first step, which runs inside this call, so StopAllRoutines called from
    // that step finds the task.
    routines_.push_back(task);
    engine.AddRoutine(task);
    task->Resume();
    // On an inactive object the first step runs, and the routine ends there.
    if (task->IsRunning() && !gameObject_->ActiveInHierarchy()) task->Stop();
    return task;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.IsReadable() && handle->Owner() == this) handle->Stop();
}

void Component::StopAllRoutines() {
    // Walks a copy, since RemoveEndedRoutine erases from routines_ and would upset a loop over the
    // member itself.
    auto routines = routines_;
    for (auto& task : routines)
        if (task.IsReadable()) task->Stop();
}

std::vector<RoutineHandle> Component::Routines() const {
    std::vector<RoutineHandle> running;
    for (auto& task : routines_)
        if (task.IsReadable() && task->IsRunning()) running.push_back(task);
    return running;
}

void Component::RemoveEndedRoutine(RoutineTask& task) {
    // Sweeps out handles that can no longer be read along with the ended task.
    std::erase_if(routines_, [&](const RoutineHandle& other) { return other.Peek() == &task || !other.IsReadable(); });
}

std::string Component::Describe() const {
    std::string type = ShortTypeName(typeid(*this));
    // GameObject() would throw here, and StartRoutine describes components that may have lost
    // their object.
    if (!gameObject_ && !heldObject_.IsReadable()) return type;
    return fmt::format("{} ({})", GameObject().Path(), type);
}

}  // namespace plat
