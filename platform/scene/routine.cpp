/*
 * Runs coroutines one wait at a time. Awaiting a Wait stores the suspended handle and the wait in
 * the RoutineTask, and the next Resume continues from that handle. Nested routines share the
 * root's task, so the innermost waiting one is resumed directly and passes control to its parent
 * when it ends.
 */
#include "platform/scene/routine.h"

#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"

namespace plat {

bool Wait::await_ready() const {
    if (kind != WaitKind::Until) return false;
    if (!owner.IsReadable()) return false;  // resumes nowhere: the engine ends the routine
    return predicate && predicate();
}

void Wait::Suspend(RoutineTask* task, std::coroutine_handle<> leaf, const Wait& wait) {
    if (!task) throw std::logic_error("a routine waits only when started with StartRoutine");
    task->leaf_ = leaf;
    task->wait_ = wait;
    const Time& time = task->engine_->Time();
    task->waitFrame_ = time.FrameCount();
    // Deadlines are absolute: 0.25 s asked for at scaled time 10.0 gives 10.25.
    if (wait.kind == WaitKind::Seconds) task->deadline_ = time.ScaledTime() + static_cast<double>(wait.seconds);
    if (wait.kind == WaitKind::RealSeconds) task->deadline_ = time.RealTime() + static_cast<double>(wait.seconds);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle handle) noexcept {
    // The finished frame stays suspended, so its exception can still be read. A root has no
    // continuation, and the no-op handle returns control to Resume.
    if (auto continuation = handle.promise().continuation) return continuation;
    return std::noop_coroutine();
}

void Routine::NestedAwaiter::await_resume() const {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

// The awaiter lives in the parent's frame, so destroying the root frame also frees a nested child
// still waiting.
Routine::NestedAwaiter::~NestedAwaiter() {
    if (child) child.destroy();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineTask::RoutineTask(Engine& engine, Component& owner, Routine::Handle root)
    : engine_(&engine), owner_(&owner), root_(root), leaf_(root) {
    root_.promise().task = this;
    wait_.kind = WaitKind::None;
}

RoutineTask::~RoutineTask() {
    if (root_) root_.destroy();
}

void RoutineTask::Stop() {
    if (finished_ || stopped_) return;
    stopped_ = true;
    engine_->RoutineEnded(*this);
}

void RoutineTask::Resume() {
    if (finished_ || stopped_ || executing_ || !leaf_) return;
    // The routine may drop the last outside reference to its own task while it runs.
    Ref<RoutineTask> keep(this);
    Component* owner = owner_.Peek();
    Scope::Use use(owner ? owner->OwnerScope() : OwnerScope());
    wait_.kind = WaitKind::None;
    executing_ = true;
    leaf_.resume();
    executing_ = false;
    if (!root_.done()) return;
    if (std::exception_ptr error = root_.promise().exception) {
        std::string where = owner ? owner->Describe() : std::string("a routine");
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log(LogLevel::Error, "{}: a routine threw: {}", where, e.what());
        } catch (...) {
            Log(LogLevel::Error, "{}: a routine threw", where);
        }
    }
    // Stop has already told the engine, so a routine that stopped itself and then ran to its end
    // is not reported twice.
    if (!stopped_) {
        finished_ = true;
        engine_->RoutineEnded(*this);
    }
}

void RoutineTask::FreeFrame() {
    if (executing_ || !root_) return;
    root_.destroy();
    root_ = {};
    leaf_ = {};
}

}  // namespace plat
