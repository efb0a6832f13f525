// The application's suspend, resume and shutdown events, from the engine's pause and quit notifications.
#pragma once

#include "platform/core/callback.h"
#include "platform/scene/component.h"

namespace kestrel::context {

enum class ResumeType { Default = 0, ForcedRestart = 1 };

class IAppState {
  public:
    virtual ~IAppState() = default;
    virtual plat::Event<>& Suspend() = 0;
    virtual plat::Event<ResumeType>& Resume() = 0;
    virtual plat::Event<>& Shutdown() = 0;
    // Raises Resume with ForcedRestart at once, suspended or not.
    virtual void ForceRestart() = 0;
};

// Sits on the root object and listens to the host's suspend, resume and quit; repeated pauses raise one Suspend, and a
// return without a pause raises nothing.
class AppState : public plat::Component, public IAppState {
  public:
    // The host's notifications.
    void OnPause();
    void OnResume();
    void OnQuit() { shutdown_.Dispatch(); }

    plat::Event<>& Suspend() override { return suspend_; }
    plat::Event<ResumeType>& Resume() override { return resume_; }
    plat::Event<>& Shutdown() override { return shutdown_; }
    void ForceRestart() override { resume_.Dispatch(ResumeType::ForcedRestart); }
    bool IsSuspended() const { return suspended_; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    plat::Event<> suspend_;
    plat::Event<ResumeType> resume_;
    plat::Event<> shutdown_;
    bool suspended_ = false;
};

}  // namespace kestrel::context
