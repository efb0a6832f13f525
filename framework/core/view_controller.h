// Plain controller objects told when views appear and go, and a mediator that drives a controller every frame: a
// lighter pairing than one mediator class per view.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/inject/inject.h"
#include "platform/inject/mediation_binder.h"
#include "platform/inject/view.h"

namespace kestrel::wiring {

class IControlledView {
  public:
    virtual ~IControlledView() = default;
};

class IViewController {
  public:
    virtual ~IViewController() = default;
    virtual void RegisterView(const plat::Ref<IControlledView>& view) = 0;
    virtual void ViewDestroyed(const plat::Ref<IControlledView>& view) = 0;
};

// Registers with its controller once it has both woken and been given one, whichever comes last.
template <class C>
class ControlledView : public plat::View, public IControlledView {
  public:
    void SetController(plat::Ref<C> controller) {
        controller_ = plat::Ref<IViewController>(std::move(controller));
        if (didActivate_ && controller_) controller_->RegisterView(plat::Ref<IControlledView>(this));
    }
    bool RequiresContext() const override { return false; }

  protected:
    void Awake() override {
        plat::View::Awake();
        didActivate_ = true;
        if (controller_) controller_->RegisterView(plat::Ref<IControlledView>(this));
    }
    void OnDestroy() override {
        plat::View::OnDestroy();
        if (controller_.IsReadable()) controller_->ViewDestroyed(plat::Ref<IControlledView>(this));
        controller_.Reset();
    }

  private:
    plat::Ref<IViewController> controller_;
    // Filled when the view's context injects it, where the context binds a controller.
    plat::InjectSetter<C> controllerSetter_{this, &ControlledView::SetController, {}, true};
    bool didActivate_ = false;
};

// Controls one view at a time; a new registration replaces the view.
template <class V>
class ViewController : public plat::Object, public IViewController {
  public:
    void RegisterView(const plat::Ref<IControlledView>& view) override {
        view_ = plat::Cast<V>(view);
        OnRegister();
    }
    void ViewDestroyed(const plat::Ref<IControlledView>&) override {
        OnDestroy();
        view_.Reset();
    }
    const plat::Ref<V>& View() const { return view_; }

  protected:
    virtual void OnRegister() {}
    virtual void OnDestroy() {}

  private:
    plat::Ref<V> view_;
};

// Controls every view that registers.
template <class V>
class MultiViewController : public plat::Object, public IViewController {
  public:
    void RegisterView(const plat::Ref<IControlledView>& view) override {
        views_.push_back(plat::Cast<V>(view));
        OnRegister(views_.back());
    }
    void ViewDestroyed(const plat::Ref<IControlledView>& view) override {
        plat::Ref<V> typed = plat::Cast<V>(view);
        OnDestroy(typed);
        auto found = std::find(views_.begin(), views_.end(), typed);
        if (found != views_.end()) views_.erase(found);
    }
    const std::vector<plat::Ref<V>>& Views() const { return views_; }

  protected:
    virtual void OnRegister(const plat::Ref<V>&) {}
    virtual void OnDestroy(const plat::Ref<V>&) {}

  private:
    std::vector<plat::Ref<V>> views_;
};

template <class V>
class IController {
  public:
    virtual ~IController() = default;
    virtual void Register(const plat::Ref<V>& view) = 0;
    virtual void Update() = 0;
};

template <class V>
class Controller : public plat::Object, public IController<V> {
  public:
    void Register(const plat::Ref<V>& view) override {
        view_ = view;
        OnRegister();
    }
    void Update() override {}

  protected:
    virtual void OnRegister() = 0;
    const plat::Ref<V>& View() const { return view_; }

  private:
    plat::Ref<V> view_;
};

// Hands its view, seen as I, to an injected controller C and updates that controller every frame.
template <class V, class I, class C>
class ControllerMediator : public plat::Mediator<V> {
  public:
    plat::Inject<C> controller;

    void OnRegister() override { controller->Register(plat::Ref<I>(this->view)); }

  protected:
    void Update() override { controller->Update(); }
};

}  // namespace kestrel::wiring
