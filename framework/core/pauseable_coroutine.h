// A routine that can be paused, continued and stopped, and asked for its state.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace kestrel::context {

enum class CoroutineState { Created = 0, Running = 1, Paused = 2, Finished = 3, Stopped = 4 };

class PauseableCoroutine : public plat::Object {
  public:
    PauseableCoroutine(plat::Ref<plat::Component> parent, plat::Routine routine)
        : parent_(std::move(parent)), routine_(std::move(routine)) {}

    // Starts the routine on the parent; only once.
    plat::RoutineHandle Start();
    // While paused the routine stays at its wait.
    void Pause();
    void Continue();
    void Stop();

    // Also while paused.
    bool IsRunning() const { return state_ == CoroutineState::Running; }
    bool IsPaused() const { return paused_ && state_ != CoroutineState::Finished && state_ != CoroutineState::Stopped; }
    bool IsFinished() const { return state_ == CoroutineState::Finished; }
    bool IsStopped() const { return state_ == CoroutineState::Stopped; }
    bool IsStarted() const { return state_ != CoroutineState::Created; }
    std::string Describe() const override;

  private:
    static plat::Routine Wrap(plat::Ref<PauseableCoroutine> self, plat::Routine inner);

    plat::Ref<plat::Component> parent_;
    plat::Routine routine_;
    plat::RoutineHandle handle_;
    CoroutineState state_ = CoroutineState::Created;
    bool paused_ = false;
};

}  // namespace kestrel::context
