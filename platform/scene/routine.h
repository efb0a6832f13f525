// Routines: frame-stepped C++20 coroutines that run on a component.
//
//     plat::Routine Blink(int times) {
//         for (int i = 0; i < times; ++i) {
//             SetVisible(i % 2 == 0);
//             co_await plat::WaitSeconds(0.25f);
//         }
//     }
//     StartRoutine(Blink(6));
//
// A routine runs at once up to its first wait, inside the StartRoutine call. The engine resumes it when the wait is
// over; waits carry no state of their own, so one wait value may be shared. A routine ends with its component (when
// that is destroyed or its object deactivated). Take arguments by value, and never make a capturing lambda a routine:
// the lambda object dies before the routine does.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <tuple>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace plat {

class Component;
class Engine;
class RoutineTask;

// What a routine waits for.
enum class WaitKind {
    None,
    NextFrame,    // the routine step of the next frame
    EndOfFrame,   // after drawing, in this frame
    FixedStep,    // after the next fixed step
    Seconds,      // scaled game time: halted at time scale 0
    RealSeconds,  // real time: runs on at time scale 0
    Until,        // polled once a frame until the predicate holds
};

// One wait, as an awaitable routines use with co_await. It holds no per-routine state.
struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0.0f;
    Ref<Object> owner;  // the predicate's owner: the wait ends the routine once the owner is freed
    std::function<bool()> predicate;

    bool await_ready() const;
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) const {
        Suspend(handle.promise().task, handle, *this);
    }
    void await_resume() const {}

    static void Suspend(RoutineTask* task, std::coroutine_handle<> leaf, const Wait& wait);
};

// The routine step of the next frame (also what a wait of 0 seconds or less means).
inline Wait NextFrame() {
    return Wait{WaitKind::NextFrame};
}
// The end of this frame, after drawing.
inline Wait EndOfFrame() {
    return Wait{WaitKind::EndOfFrame};
}
// Just after the next fixed step.
inline Wait NextFixedStep() {
    return Wait{WaitKind::FixedStep};
}
// Seconds of scaled game time.
inline Wait WaitSeconds(float seconds) {
    return Wait{WaitKind::Seconds, seconds};
}
// Seconds of real time, which time scale does not stop.
inline Wait WaitRealSeconds(float seconds) {
    return Wait{WaitKind::RealSeconds, seconds};
}
// Goes on at once when the predicate holds; otherwise asks it once a frame.
template <class O, class F>
Wait WaitUntil(O* owner, F predicate) {
    return Wait{WaitKind::Until, 0.0f, Ref<Object>(AsObject(owner)), std::function<bool()>(std::move(predicate))};
}
template <class O, class F>
Wait WaitWhile(O* owner, F predicate) {
    return Wait{WaitKind::Until, 0.0f, Ref<Object>(AsObject(owner)),
                [p = std::move(predicate)]() mutable { return !p(); }};
}

// A routine not yet started: it owns its coroutine frame until it is started or awaited.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    // Awaiting a nested routine: it runs at once, and the outer one goes on when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const;
        ~NestedAwaiter();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsEmpty() const { return !handle_; }
    // Gives up the frame to whoever runs it.
    Handle Release() { return std::exchange(handle_, {}); }

    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }
    NestedAwaiter operator co_await() & { return NestedAwaiter{Release()}; }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// A started routine: what StartRoutine returns and StopRoutine takes.
class RoutineTask : public Object {
  public:
    RoutineTask(Engine& engine, Component& owner, Routine::Handle root);
    ~RoutineTask() override;

    // True until the routine ends or is stopped.
    bool IsRunning() const { return !finished_ && !stopped_; }
    bool IsStopped() const { return stopped_; }
    bool IsFinished() const { return finished_; }
    // Stops the routine. Safe from inside itself: it runs on to its next wait, and its frame is freed later.
    void Stop();
    // A paused routine stays at its wait until continued; a wait that ended meanwhile ends at the next check.
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }
    Component* Owner() const { return owner_.Peek(); }

    // Engine side.
    const Wait& CurrentWait() const { return wait_; }
    int WaitFrame() const { return waitFrame_; }
    double Deadline() const { return deadline_; }
    bool IsExecuting() const { return executing_; }
    // Resumes the innermost waiting routine; logs an exception that escapes.
    void Resume();
    // Frees the coroutine frames; only while the routine is not executing.
    void FreeFrame();

  private:
    friend struct Wait;
    Engine* engine_;
    Ref<Component> owner_;
    Routine::Handle root_;
    std::coroutine_handle<> leaf_;
    Wait wait_;
    int waitFrame_ = 0;
    double deadline_ = 0.0;
    bool executing_ = false;
    bool finished_ = false;
    bool stopped_ = false;
    bool paused_ = false;
};

using RoutineHandle = Ref<RoutineTask>;

// Awaiting a promise: goes on once it is resolved or failed. The value of a resolved promise is the result (a
// default value when it failed; ask the promise which).
template <class... Ts>
struct PromiseAwaiter {
    Ref<Promise<Ts...>> promise;
    bool await_ready() const { return !promise || !promise->IsPending(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) const {
        Promise<Ts...>* raw = promise.Get();
        Wait::Suspend(handle.promise().task, handle,
                      Wait{WaitKind::Until, 0.0f, Ref<Object>(promise), [raw] { return !raw->IsPending(); }});
    }
    auto await_resume() const {
        if constexpr (sizeof...(Ts) == 0) {
            return;
        } else if constexpr (sizeof...(Ts) == 1) {
            using T = std::tuple_element_t<0, std::tuple<Ts...>>;
            if (promise && promise->IsResolved()) return std::get<0>(promise->Result());
            return T{};
        } else {
            if (promise && promise->IsResolved()) return promise->Result();
            return std::tuple<Ts...>{};
        }
    }
};

template <class... Ts>
PromiseAwaiter<Ts...> operator co_await(const Ref<Promise<Ts...>>& promise) {
    return PromiseAwaiter<Ts...>{promise};
}

}  // namespace plat
