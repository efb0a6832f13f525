// The base of every mediator: one start-up hook that runs once both the engine's wake and the registration are done.
#pragma once

#include "framework/engine/highlightable.h"
#include "framework/engine/ui_toggler.h"
#include "platform/inject/inject.h"
#include "platform/inject/mediation_binder.h"

namespace Harrowdel {

template <class V>
class ViewMediator : public plat::Mediator<V> {
  public:
    // Derived mediators call the base first.
    void OnRegister() override {
        plat::Mediator<V>::OnRegister();
        registered_ = true;
        if (awaken_) AwakeAndRegistered();
    }
    const plat::Ref<V>& View() const { return this->view; }

  protected:
    void Awake() override {
        plat::Mediator<V>::Awake();
        awaken_ = true;
        if (registered_) AwakeAndRegistered();
    }
    // Start-up work of a mediator: listeners, the first refresh of the view.
    virtual void AwakeAndRegistered() {}

  private:
    bool registered_ = false;
    bool awaken_ = false;
};

// Reports the pointer hovering over a highlightable view to the HUD targeter, through the view's UIToggler.
template <class V>
class HighlightableMediator : public ViewMediator<V> {
  public:
    plat::Inject<IHudTargeter> HudTargeter;

    void OnRegister() override {
        ViewMediator<V>::OnRegister();
        // A view without a UIToggler reports no hover.
        if (auto toggler = UIToggler()) toggler->AddHoverListener(this, &HighlightableMediator::Hover);
    }
    // Looked up anew on every read.
    plat::Ref<Harrowdel::UIToggler> UIToggler() const {
        return this->GameObject().template GetComponent<Harrowdel::UIToggler>();
    }

  protected:
    void Hover(bool entered) {
        HudTargeter->SetTouched(entered ? plat::Ref<IHighlightable>(this->view) : plat::Ref<IHighlightable>());
    }
};

// Where an object sat under its parent before it was moved, to put it back.
struct IndexedGameObject {
    int index = 0;
    plat::Ref<plat::GameObject> gameObject;
};

}  // namespace Harrowdel

namespace kestrel::ui {

struct IndexedTransform {
    int siblingIndex = 0;
    plat::Ref<plat::Transform> parent;
};

}  // namespace kestrel::ui
