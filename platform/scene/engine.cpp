/*
 * Runs the frame loop and keeps the lists it works from: woken components, components awaiting
 * Start, routines, ended routines and queued destroys. Passes over components, routines and frame
 * steps work on a copy or a batch taken from the list, because the code they call may add to or
 * remove from it. Component callbacks go through Call, which holds the component, enters its scope
 * and logs what escapes. Destroying and freeing are deferred: callbacks queue work, and Frame
 * drains the queues after the draw and again after the scene requests. Ended scopes are torn down
 * between frames, while the scene manager still exists.
 */
#include "platform/scene/engine.h"
#include "platform/scene/frame_picture.h"

#include <ctime>

#include "platform/core/load_phases.h"
#include "platform/core/log.h"
#include "platform/scene/frame_profile.h"
#include "platform/scene/rect_transform.h"

namespace plat {

namespace {

Engine* current = nullptr;

template <class T>
void Compact(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& item) { return !item; });
}

bool profiling = false;
FrameProfile lastProfile;
int startsRun = 0;  // components started in this frame

// Processor time of the calling thread, so time spent blocked or asleep is not counted.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Charges the processor time since the last mark to a part of the frame, when profiling is on.
class PartClock {
  public:
    // The switch is read once per frame, here. Turning profiling on in the middle of a frame takes
    // effect with the next one, so Mark never subtracts from a start time that was not taken.
    PartClock() : on_(profiling) {
        if (on_) profile_ = {}, last_ = ThreadSeconds();
    }
    void Mark(FramePart part) {
        if (!on_) return;
        double now = ThreadSeconds();
        profile_.seconds[std::size_t(part)] += now - last_;
        last_ = now;
    }
    // The published profile changes only here, so code that reads it during a frame sees the last
    // completed one.
    void Finish(int starts) {
        if (!on_) return;
        profile_.starts = starts;
        lastProfile = profile_;
    }

  private:
    bool on_;
    double last_ = 0.0;
    FrameProfile profile_;
};

}  // namespace

const char* FramePartName(FramePart part) {
    // Indexed by the enum's value: the names must stay in the order of FramePart, and a new part
    // needs its name at the same place.
    static constexpr std::array<const char*, kFramePartCount> names = {
        "input",  "starts",  "update", "fixed",        "routines", "after_update", "late_update",
        "layout", "ui_mesh", "draw",   "end_of_frame", "loads",    "collect"};
    return names[std::size_t(part)];
}

void SetFrameProfiling(bool on) {
    profiling = on;
}

bool FrameProfiling() {
    return profiling;
}

const FrameProfile& LastFrameProfile() {
    return lastProfile;
}

Engine::Engine(EngineOptions options) {
    if (current) throw std::logic_error("only one engine runs at a time");
    // Set before the scene manager is made, so that code run by its construction can already reach
    // Engine::Current().
    current = this;
    time_.SetClock(std::move(options.realClock));
    scenes_ = std::make_unique<SceneManager>(*this);
}

// The order matters. Scopes end first because EndScopes walks the kept scene's roots; ended
// routine frames are freed before their list is cleared; the scene manager goes after the lists.
// `current` is cleared last, so that teardown callbacks can still call Engine::Current().
Engine::~Engine() {
    EndScopes();
    scenes_->Shutdown();
    live_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    FreeEndedRoutines();
    routines_.clear();
    ended_.clear();
    steps_.clear();
    scenes_.reset();
    Scope::Root().Collect();
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool Engine::Exists() {
    return current != nullptr;
}

void Engine::Frame() {
    if (inFrame_) throw std::logic_error("Frame() runs one frame at a time");
    inFrame_ = true;
    PartClock clock;
    // Lowered before the first step runs, so that a mark made as early as an Input step counts for
    // this frame.
    ForgetPictureMark();
    time_.BeginFrame();
    {
        LoadPhase phase("frame: input");
        RunSteps(FramePhase::Input);
        clock.Mark(FramePart::Input);
    }
    {
        LoadPhase phase("frame: start");
        startsRun = 0;
        RunStarts();
        clock.Mark(FramePart::Starts);
    }
    {
        LoadPhase phase("frame: update and routines");
        RunComponents(&Component::Update, "Update");
        clock.Mark(FramePart::Update);
        // Runs zero, one or several times a frame, as the clock decides. Each fixed step finishes
        // its routines before the next FixedUpdate.
        while (time_.NextFixedStep()) {
            RunComponents(&Component::FixedUpdate, "FixedUpdate");
            RunRoutines(WaitKind::FixedStep);
        }
        clock.Mark(FramePart::FixedSteps);
        // This one pass also serves the routines that wait for seconds, real seconds or a
        // condition.
        RunRoutines(WaitKind::NextFrame);
        clock.Mark(FramePart::Routines);
        RunSteps(FramePhase::AfterUpdate);
        clock.Mark(FramePart::AfterUpdate);
        RunComponents(&Component::LateUpdate, "LateUpdate");
        clock.Mark(FramePart::LateUpdate);
    }
    {
        LoadPhase phase("frame: layout");
        RunSteps(FramePhase::Layout);
        clock.Mark(FramePart::Layout);
        RunSteps(FramePhase::UiMesh);
        clock.Mark(FramePart::UiMesh);
    }
    {
        LoadPhase phase("frame: draw");
        // Tested only now, so that a mark made anywhere from the input steps to the mesh rebuilds
        // can still skip the drawing.
        if (!LastPictureKept()) RunSteps(FramePhase::Draw);
        clock.Mark(FramePart::Draw);
    }
    {
        LoadPhase phase("frame: update and routines");
        RunRoutines(WaitKind::EndOfFrame);
        RunDestroys();
        clock.Mark(FramePart::EndOfFrame);
    }
    // Lowered before the scene requests, so that loads and unloads run with InFrame() false.
    inFrame_ = false;
    scenes_->ProcessRequests();
    LoadPhase phase("frame: destroy and collect");
    // A second pass, for what was queued since the end-of-frame one, such as destroys asked for
    // during a scene load.
    RunDestroys();
    EndScopes();
    FreeEndedRoutines();
    clock.Mark(FramePart::Loads);
    Compact(live_);
    Compact(pendingStart_);
    std::erase_if(routines_, [](const RoutineHandle& task) { return !task.IsReadable() || !task->IsRunning(); });
    Scope::Root().Collect();
    for (auto& scene : scenes_->LoadedScenes()) scene->ObjectScope().Collect();
    clock.Mark(FramePart::Collect);
    clock.Finish(startsRun);
}

void Engine::HoldExit(const Object* holder) {
    if (!holder) return;
    // Removing an earlier entry first keeps a holder listed once, however often it asks, so that
    // one ReleaseExit is enough.
    ReleaseExit(holder);
    exitHolders_.emplace_back(const_cast<Object*>(holder));
}

void Engine::ReleaseExit(const Object* holder) {
    std::erase_if(exitHolders_, [holder](const Ref<Object>& held) { return held.Peek() == holder; });
}

bool Engine::ExitHeld() {
    std::erase_if(exitHolders_, [](const Ref<Object>& held) { return !held; });
    return !exitHolders_.empty();
}

// The predicate is tested before each frame and once more after the last. With maxFrames 3 that is
// up to four tests and three frames; with 0 it is one test and no frame.
bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Frame();
    }
    return predicate();
}

void Engine::AddStep(FramePhase phase, int order, Callback<> callback) {
    // upper_bound finds the place after the steps with an equal key, which keeps the order of
    // adding. With Layout steps of order 0, 0 and 5, a new one of order 0 becomes the third.
    auto at =
        std::upper_bound(steps_.begin(), steps_.end(), std::make_pair(phase, order),
                         [](const std::pair<FramePhase, int>& key, const Step& step) {
                             return key.first < step.phase || (key.first == step.phase && key.second < step.order);
                         });
    steps_.insert(at, Step{phase, order, std::move(callback)});
}

void Engine::RemoveSteps(const void* owner) {
    std::erase_if(steps_, [&](const Step& step) { return step.callback.Key().owner == owner; });
}

void Engine::RunSteps(FramePhase phase) {
    // The callbacks are copied first, so a step may add or remove steps. One added to the running
    // phase waits for the next frame, and one removed by an earlier step is still invoked in this
    // pass.
    std::vector<Callback<>> due;
    for (auto& step : steps_)
        if (step.phase == phase) due.push_back(step.callback);
    for (auto& callback : due) {
        try {
            callback.Invoke();
        } catch (const std::exception& e) {
            Log(LogLevel::Error, "{}: a frame step threw: {}",
                callback.Owner().IsReadable() ? callback.Owner()->Describe() : std::string("?"), e.what());
        }
    }
    std::erase_if(steps_, [](const Step& step) { return step.callback.OwnerFreed(); });
}

void Engine::ComponentWoke(Component& component) {
    // Left out of both lists, such a component gets no Start either, not just no Update.
    if (!component.updates_) return;
    live_.emplace_back(&component);
    pendingStart_.emplace_back(&component);
}

void Engine::QueueDestroy(const Ref<Object>& target) {
    destroyQueue_.push_back(target);
}

void Engine::AddRoutine(const RoutineHandle& task) {
    routines_.push_back(task);
}

void Engine::RoutineEnded(RoutineTask& task) {
    // The frame is not freed here, since the routine may be the one now executing;
    // FreeEndedRoutines does it later.
    ended_.emplace_back(&task);
    if (Component* owner = task.Owner()) owner->RemoveEndedRoutine(task);
}

void Engine::Call(Component& component, void (Component::*method)(), const char* what) {
    // The callback may destroy its own component; this reference keeps it for the call and for the
    // log line after it.
    Ref<Component> keep(&component);
    // GameObject::Create and Clone look up the current scope to pick a scene, so objects made in a
    // callback land in the scene of its component.
    Scope::Use use(component.OwnerScope());
    try {
        (component.*method)();
    } catch (const std::exception& e) {
        Log(LogLevel::Error, "{}: {} threw: {}", component.Describe(), what, e.what());
    } catch (...) {
        Log(LogLevel::Error, "{}: {} threw", component.Describe(), what);
    }
}

void Engine::RunStarts() {
    std::vector<Ref<Component>> waiting;
    // Goes round until nothing new has woken, so a component created by a Start is started in this
    // same frame. Those not enabled yet go to a separate list, since putting them back in
    // pendingStart_ would keep the loop from ending.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& component : batch) {
            if (!component || component->tornDown_ || component->started_) continue;
            if (!component->enableCalled_) {
                waiting.push_back(component);
                continue;
            }
            // Set before the call, so that a Start that throws is not run again.
            component->started_ = true;
            ++startsRun;
            Call(*component, &Component::Start, "Start");
        }
    }
    pendingStart_ = std::move(waiting);
}

void Engine::RunComponents(void (Component::*method)(), const char* what) {
    // A component that wakes during the pass is not in the copy. The flags are read just before
    // each call, so a change made by an earlier component in the pass counts.
    auto components = live_;
    for (auto& component : components)
        if (component && component->started_ && component->enableCalled_) Call(*component, method, what);
}

void Engine::RunRoutines(WaitKind kind) {
    auto tasks = routines_;
    int frame = time_.FrameCount();
    for (auto& task : tasks) {
        if (!task.IsReadable() || !task->IsRunning() || task->IsExecuting() || task->IsPaused()) continue;
        const Wait& wait = task->CurrentWait();
        bool due = false;
        if (kind == WaitKind::EndOfFrame || kind == WaitKind::FixedStep) {
            // No frame test here: a routine that begins to wait for a fixed step may resume in the
            // next fixed step of the same frame.
            due = wait.kind == kind;
        } else if (frame > task->WaitFrame()) {
            // Reached only once the frame count has passed WaitFrame(). With WaitFrame() 10, frame
            // 10 leaves the routine waiting even if its deadline has come, and frame 11 tests it.
            switch (wait.kind) {
                case WaitKind::NextFrame:
                    due = true;
                    break;
                case WaitKind::Seconds:
                    due = time_.ScaledTime() >= task->Deadline();
                    break;
                case WaitKind::RealSeconds:
                    due = time_.RealTime() >= task->Deadline();
                    break;
                case WaitKind::Until:
                    // The predicate may use its owner, so once that is freed the routine ends
                    // without calling it.
                    if (!wait.owner.IsReadable()) {
                        task->Stop();
                        continue;
                    }
                    try {
                        // An empty predicate counts as met.
                        due = !wait.predicate || wait.predicate();
                    } catch (const std::exception& e) {
                        Log(LogLevel::Error, "{}: a routine's wait threw: {}",
                            task->Owner() ? task->Owner()->Describe() : std::string("?"), e.what());
                        // Stopped, as the predicate would otherwise be called and could throw
                        // again every frame.
                        task->Stop();
                        continue;
                    }
                    break;
                default:
                    break;
            }
        }
        if (due) task->Resume();
    }
}

void Engine::RunDestroys() {
    // OnDisable and OnDestroy may queue more destroys; these are handled in the same call, batch
    // by batch.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& target : queue) {
            if (!target) continue;
            if (auto* object = dynamic_cast<GameObject*>(target.Get())) {
                object->DestroyImmediate();
            } else if (auto* component = dynamic_cast<Component*>(target.Get())) {
                try {
                    component->DestroyImmediate();
                } catch (const std::exception& e) {
                    Log(LogLevel::Error, "{}: {}", component->Describe(), e.what());
                }
            }
        }
    }
}

void Engine::FreeEndedRoutines() {
    auto ended = std::move(ended_);
    ended_.clear();
    for (auto& task : ended) {
        if (!task.IsReadable()) continue;
        // A coroutine's frame cannot be freed while it runs, so this one goes back on the list for
        // a later call.
        if (task->IsExecuting()) {
            ended_.push_back(task);
        } else {
            task->FreeFrame();
        }
    }
}

void Engine::EndScope(std::unique_ptr<Scope> scope) {
    if (scope) endingScopes_.push_back(std::move(scope));
}

void Engine::EndScopes() {
    // Taken out one at a time, because the callbacks run below may end further scopes.
    while (!endingScopes_.empty()) {
        std::unique_ptr<Scope> scope = std::move(endingScopes_.front());
        endingScopes_.erase(endingScopes_.begin());
        // Objects given to this scope by KeepAcrossLoads(scope) sit among the kept scene's roots.
        // They are destroyed first, so that their callbacks run before FreeAll releases the
        // scope's objects.
        for (auto& root : scenes_->KeptScene().RootObjects())
            if (root && &root->OwnerScope() == scope.get()) root->DestroyImmediate();
        FreeRoutinesOf(*scope);
        scope->FreeAll();
    }
}

void Engine::FreeRoutinesOf(const Scope& scope) {
    // Routines are matched by their own scope. GameObject::TakeInto moves them along with their
    // component, which keeps the routines of a moved object out of this.
    auto inScope = [&](const RoutineHandle& task) { return task.IsReadable() && &task->OwnerScope() == &scope; };
    for (auto& task : routines_)
        if (inScope(task)) task->Stop();
    for (auto& task : ended_)
        if (inScope(task)) task->FreeFrame();
    std::erase_if(routines_, inScope);
    std::erase_if(ended_, [&](const RoutineHandle& task) { return inScope(task) && !task->IsExecuting(); });
}

}  // namespace plat
