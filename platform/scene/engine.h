// The engine: one frame loop, its clock, its scenes and the routines that run on them.
//
// The host makes one Engine and calls Frame() once a frame. A frame runs: the Input steps, Start of the components
// that woke since the last frame, Update, the fixed steps (FixedUpdate, then the routines waiting for a fixed step),
// the routines waiting for a frame, time or condition (in start order), the AfterUpdate steps, LateUpdate, the Layout,
// UiMesh and Draw steps, the end-of-frame routines, the deferred destroys, the scene loads and unloads, and last the
// collection of unreferenced objects. Nothing of it outlives the Engine.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/callback.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace plat {

// Where in the frame a registered step runs.
enum class FramePhase {
    Input,        // first: poll input, answers from the network
    AfterUpdate,  // after Update and the routines: tweens, timers
    Layout,       // after LateUpdate: layout and canvas rebuilds
    UiMesh,       // graphics rebuild their meshes
    Draw,         // cameras draw
};

struct EngineOptions {
    // Real seconds from any fixed origin; the steady clock when empty. Tests pass a virtual clock.
    std::function<double()> realClock;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; throws when none exists.
    static Engine& Current();
    static bool Exists();

    // Runs one frame.
    void Frame();
    // Runs frames until the predicate holds or the count is reached; returns whether it held.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

    plat::Time& Time() { return time_; }
    const plat::Time& Time() const { return time_; }
    SceneManager& Scenes() { return *scenes_; }
    bool InFrame() const { return inFrame_; }

    // The host's application events: paused (true) or back from a pause (false), and quitting. The host reports
    // them between frames; components and services listen here.
    Event<bool>& ApplicationPause() { return applicationPause_; }
    Event<>& ApplicationQuit() { return applicationQuit_; }
    void NotifyApplicationPause(bool paused) { applicationPause_.Dispatch(paused); }
    void NotifyApplicationQuit() { applicationQuit_.Dispatch(); }
    // Asks the host to end the run after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Work begun as the run ends (a last save on its way to the server) holds the exit: the host goes on with
    // frames, unseen, for a short while until no holder is left. A holder that is freed lets go.
    void HoldExit(const Object* holder);
    void ReleaseExit(const Object* holder);
    bool ExitHeld();

    // Registers a step of the frame; steps of one phase run by order, then in the order added. The step is dropped
    // once its owner is freed, or by RemoveFrameSteps.
    template <class O, class M>
    void AddFrameStep(FramePhase phase, O* owner, M&& method, int order = 0) {
        AddStep(phase, order, Callback<>(owner, std::forward<M>(method)));
    }
    template <class O>
    void RemoveFrameSteps(O* owner) {
        RemoveSteps(Ref<O>(owner).Identity());
    }

    // Engine side: component life cycle and routines.
    void ComponentWoke(Component& component);
    void QueueDestroy(const Ref<Object>& target);
    void AddRoutine(const RoutineHandle& task);
    void RoutineEnded(RoutineTask& task);
    // Runs a call of a component inside its scope; an escaping exception is logged with the component's path.
    void Call(Component& component, void (Component::*method)(), const char* what);
    // Stops and frees the routine frames of the scope's components (before a scene's scope ends).
    void FreeRoutinesOf(const Scope& scope);
    // Ends a scope between frames, as a scene's ends on unload: its kept objects are destroyed, its routines
    // stopped, then everything it holds is freed.
    void EndScope(std::unique_ptr<Scope> scope);

  private:
    struct Step {
        FramePhase phase;
        int order;
        Callback<> callback;
    };
    void AddStep(FramePhase phase, int order, Callback<> callback);
    void RemoveSteps(const void* owner);
    void RunSteps(FramePhase phase);
    void RunStarts();
    void RunComponents(void (Component::*method)(), const char* what);
    void RunRoutines(WaitKind kind);
    void RunDestroys();
    void FreeEndedRoutines();

    plat::Time time_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Step> steps_;
    std::vector<Ref<Component>> live_;          // woken components, in waking order
    std::vector<Ref<Component>> pendingStart_;  // woken, not yet started
    std::vector<RoutineHandle> routines_;       // running, in start order
    std::vector<RoutineHandle> ended_;          // stopped or finished, frames not yet freed
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<Scope>> endingScopes_;
    void EndScopes();
    Event<bool> applicationPause_;
    Event<> applicationQuit_;
    std::vector<Ref<Object>> exitHolders_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
};

}  // namespace plat
