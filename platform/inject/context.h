// The context: one injection binder, one command binder and one mediation binder, with a fixed start-up.
//
// A context is made, started (its bindings are written by MapBindings) and launched (its start signal is
// dispatched). The first context of the process holds the cross-context bindings that every other context sees;
// a context made while there is none becomes it, and it stops being it when its view dies or it is destroyed.
#pragma once

#include "platform/core/callback.h"
#include "platform/inject/command_binder.h"
#include "platform/inject/injection_binder.h"
#include "platform/inject/mediation_binder.h"

namespace plat {

// Start-up flags, a bit set: Automatic starts and launches at once; the others leave a step to the caller.
enum class ContextStartup : unsigned { Automatic = 0, ManualMapping = 1, ManualLaunch = 2, Manual = 3 };

// Dispatched by Launch; bound in every context by value.
class ContextStartSignal : public Signal<> {};

class Context : public Object {
  public:
    // The view is the object that owns the context (its ContextView); it may be empty.
    explicit Context(Ref<Object> view = {}, ContextStartup startup = ContextStartup::Automatic);
    ~Context() override;

    InjectionBinder& Injection() const { return *injection_; }
    CommandBinder& Commands() const { return *commands_; }
    MediationBinder& Mediation() const { return *mediation_; }
    const Ref<Object>& View() const { return view_; }
    ContextStartup Startup() const { return startup_; }
    bool HasStartup(ContextStartup flag) const {
        return (static_cast<unsigned>(startup_) & static_cast<unsigned>(flag)) != 0;
    }

    // Replaces the commands of signal type S, or the mediators of view class V.
    template <class S>
    CommandBinding<S> Recommand() {
        return commands_->Rebind<S>();
    }
    template <class V, class As = V>
    MediationBinding Remediate() {
        return mediation_->Rebind<V, As>();
    }

    // Writes the bindings (AddCoreComponents, MapBindings, PostBindings), registers the views that waited for them,
    // then launches unless launch is manual.
    void Start();
    // Dispatches the start signal once.
    virtual void Launch();
    bool IsStarted() const { return started_; }
    bool IsLaunched() const { return launched_; }

    // The process's first context, or an empty Ref while there is none.
    static Ref<Context> First();
    bool IsFirst() const;
    // Stops being the first context; the next context made becomes it.
    void Detach();

  protected:
    // Hooks of the start-up, in this order. All empty here.
    virtual void AddCoreComponents() {}
    virtual void MapBindings() {}
    virtual void PostBindings() {}

    void OnDestroyed() override;

  private:
    Ref<Object> view_;
    ContextStartup startup_;
    Ref<InjectionBinder> injection_;
    Ref<CommandBinder> commands_;
    Ref<MediationBinder> mediation_;
    bool started_ = false;
    bool launched_ = false;
};

// Makes a context and, unless its flags ask for manual mapping, starts it. Start-up runs here rather than in the
// constructor, so that the derived class's hooks run.
template <class C, class... Args>
Ref<C> MakeContext(Args&&... args) {
    Ref<C> context = New<C>(std::forward<Args>(args)...);
    if (!context->HasStartup(ContextStartup::ManualMapping)) context->Start();
    return context;
}

}  // namespace plat
