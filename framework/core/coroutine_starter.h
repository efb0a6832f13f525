// Starting routines for services that are not components themselves: a scene's starter stops its routines at the
// next scene change, the root's starter (KeepAlive) runs them for the whole run.
#pragma once

#include "platform/core/callback.h"
#include "platform/inject/inject.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace kestrel::context {

// Dispatched before every scene load that replaces the loaded scenes.
class ChangingSceneSignal : public plat::Signal<> {};

class ICoroutineStarter {
  public:
    virtual ~ICoroutineStarter() = default;
    virtual bool KeepAlive() const = 0;
    virtual void SetKeepAlive(bool keepAlive) = 0;
    // The running routine, or an empty handle (logged) when the starter is gone.
    virtual plat::RoutineHandle Start(plat::Routine routine) = 0;
    virtual void Stop(const plat::RoutineHandle& handle) = 0;
};

// The root's long-lived starter.
class IRootCoroutineStarter : public virtual ICoroutineStarter {};

class CoroutineStarter : public plat::Component, public IRootCoroutineStarter {
  public:
    bool KeepAlive() const override { return keepAlive_; }
    void SetKeepAlive(bool keepAlive) override { keepAlive_ = keepAlive; }
    plat::RoutineHandle Start(plat::Routine routine) override;
    void Stop(const plat::RoutineHandle& handle) override;

    // Keeps the signal and stops this starter's routines at its next dispatch, unless kept alive.
    void SetChangingScene(plat::Ref<ChangingSceneSignal> signal);
    // Stops this starter's routines as a scene change would, unless kept alive.
    void StopUnlessKeptAlive();
    // The starter and its scene object still exist.
    bool Usable() const;

  protected:
    using plat::Component::Start;  // the life-cycle call, next to starting routines

  private:
    void OnChangingScene();

    plat::Ref<ChangingSceneSignal> changingScene_;
    // Given when the context first hands the starter out, where the signal is bound.
    plat::InjectSetter<ChangingSceneSignal> changingSceneSetter_{this, &CoroutineStarter::SetChangingScene, {}, true};
    bool keepAlive_ = false;
};

}  // namespace kestrel::context
