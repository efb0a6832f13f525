// Views and context views: how scene components join a context.
//
// A ContextView is the component that owns a context. A View, when it wakes, finds its context (the nearest
// ContextView above it, else the context set last on any ContextView), is injected, and gets its mediators from the
// context's mediation binder, all inside the wake. A view needs nothing beyond its declared members:
//
//     struct HudView : plat::View {
//         plat::Inject<IAudioPlayer> audio;
//         plat::Inject<IScore> score;
//         plat::Inject<ILang> lang;
//         plat::Listen<LevelLoadedSignal> loaded{this, &HudView::OnLoaded};
//         int faceSize = 3;
//         float rollTime = 0.5f;
//         void OnLoaded(int level);
//     };
//     PLAT_REGISTER(HudView, plat::View, faceSize, rollTime);   // in hud_view.cpp
#pragma once

#include <vector>

#include "platform/inject/context.h"
#include "platform/inject/inject.h"
#include "platform/inject/mediation_binder.h"
#include "platform/scene/component.h"

namespace plat {

// The component that holds a context. Destroying it detaches and destroys the context.
class ContextView : public Component {
  public:
    const Ref<plat::Context>& Context() const { return context_; }
    // Sets the context; it becomes the context of views that find no ContextView above them.
    void SetContext(Ref<plat::Context> context);

    // The context set last on any ContextView, while it lives; empty otherwise.
    static Ref<plat::Context> LatestContext();

  protected:
    void OnDestroy() override;

  private:
    Ref<plat::Context> context_;
};

// The base of views. Subclasses that override Awake, Start or OnDestroy call the base first.
class View : public Component {
  public:
    const Ref<plat::Context>& Context() const { return context_; }
    bool IsRegistered() const { return registered_; }
    const std::vector<Ref<MediatorBase>>& Mediators() const { return mediators_; }

    // Whether a view that finds no context is an error; views used outside any context answer false.
    virtual bool RequiresContext() const { return true; }

    // Finds the context and registers, unless registered already; called on wake, and again at the first frame
    // for a view that woke before any context existed.
    void RegisterWithContext();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    friend class MediationBinder;
    Ref<plat::Context> context_;
    std::vector<Ref<MediatorBase>> mediators_;
    bool registered_ = false;
};

// A member that listens to an injected signal with a method of its object:
//     plat::Listen<LevelLoadedSignal> loaded{this, &HudView::OnLoaded};
template <class S>
class Listen : public InjectMember {
  public:
    template <class O, class M>
    Listen(O* owner, M method, BindingName name = {})
        : subscribe_([owner, method](S& signal) { signal.AddListener(owner, method); }),
          unsubscribe_([owner, method](S& signal) { signal.RemoveListener(owner, method); }),
          name_(std::move(name)) {
        detail::RegisterInjectSlot(this);
    }
    Listen(const Listen&) = delete;
    Listen& operator=(const Listen&) = delete;

    const std::type_info& Type() const override { return typeid(S); }
    std::string_view Name() const override { return name_.Text(); }
    const BindingName& BindingNameOf() const override { return name_; }
    bool IsOptional() const override { return false; }

    void Fill(InjectionBinder& binder, const Object& target) override {
        BindingKey key{typeid(S), name_};
        Ref<S> signal = ConvertResolved<S>(binder.Resolve(key, &target), key, &target);
        if (signal == signal_) return;
        if (signal_.IsReadable()) unsubscribe_(*signal_);
        signal_ = signal;
        if (signal_.IsReadable()) subscribe_(*signal_);
    }
    const Ref<S>& Signal() const { return signal_; }

  private:
    std::function<void(S&)> subscribe_;
    std::function<void(S&)> unsubscribe_;
    BindingName name_;
    Ref<S> signal_;
};

}  // namespace plat
