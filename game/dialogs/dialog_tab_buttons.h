// The small parts that dialogs and their openers share: the tab strip of tabbed dialogs with its lifted tab,
// notification marks and per-tab listeners; and the mediator bases of a button that opens a dialog and of an overlay
// menu that closes itself.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/rlist_wrapper.h"
#include "framework/util/tween_lib.h"
#include "game/dialogs/overlay_signal.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

class IDialogTabButtons {
  public:
    virtual ~IDialogTabButtons() = default;
    virtual plat::Event<int>& TabClicked() = 0;
    virtual bool Interactable() const = 0;
    virtual void SetInteractable(bool interactable) = 0;
    virtual plat::Ref<plat::GameObject> GetButtonRoot(int index) = 0;
    virtual void Select(int index, bool instant) = 0;
    virtual void AddNotification(int index) = 0;
    virtual void RemoveNotification(int index) = 0;
    virtual void ClearNotifications() = 0;
    virtual void AddClickListener(int index, plat::Callback<> listener) = 0;
    virtual void RemoveClickListener(int index, const plat::Callback<>& listener) = 0;
    virtual void DelayClickHandling(plat::Ref<plat::Promise<>> delayer) = 0;
};

// One tab of the strip.
struct DialogTab {
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> icon;
    plat::Ref<plat::RectTransform> notification;
    // Filled by Init.
    plat::Ref<plat::RectTransform> buttonRt;
    kestrel::util::ITweenPulser* pulser = nullptr;
    plat::Ref<plat::Object> pulserOwner;
};

class DialogTabButtons : public kestrel::engine::EngineComponent, public IDialogTabButtons {
  public:
    static constexpr float POS = -40.0f;
    static constexpr float SCALE = 1.3f;
    static constexpr float DURATION = 0.2f;

    kestrel::util::RListWrapper<DialogTab> entries;

    plat::Event<int>& TabClicked() override { return tabClicked_; }
    bool Interactable() const override { return interactable_; }
    void SetInteractable(bool interactable) override { interactable_ = interactable; }
    plat::Ref<plat::GameObject> GetButtonRoot(int index) override;
    // Lifts the tab at index and drops every other one; instant makes every change immediate.
    void Select(int index, bool instant) override;
    void AddNotification(int index) override;
    void RemoveNotification(int index) override;
    void ClearNotifications() override;
    void AddClickListener(int index, plat::Callback<> listener) override;
    void RemoveClickListener(int index, const plat::Callback<>& listener) override;
    // Holds the next accepted click back until the promise resolves; an empty promise lifts a hold.
    void DelayClickHandling(plat::Ref<plat::Promise<>> delayer) override { clickDelayer_ = std::move(delayer); }
    // The click handler each tab button calls with its own index.
    void Event_TabClicked(int index);

    // The tween time of a lift or a drop from where the button stands now.
    static float LiftTime(float anchoredY, bool instant);
    static float DropTime(float anchoredY, bool instant);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Init();
    void AnimateToLiftedState(DialogTab& entry, bool instant);
    void AnimateToNormalState(DialogTab& entry, bool instant);
    void HideMark(DialogTab& entry);

    bool initialized_ = false;
    std::vector<std::vector<plat::Callback<>>> listeners_;
    plat::Event<int> tabClicked_;
    bool interactable_ = true;
    plat::Ref<plat::Promise<>> clickDelayer_;
};

// A button's mediator that opens a dialog through a show signal S; I is the dialog's interface.
template <class I, class V, class S>
class DialogToggleMediator : public HighlightableMediator<V> {
  public:
    plat::Inject<S> ShowSignal;

    void OnRegister() override {
        HighlightableMediator<V>::OnRegister();
        toggleStrategy();
    }

  protected:
    virtual void showDialog() = 0;
    virtual void toggleStrategy() = 0;
    virtual bool Overlay() const { return true; }
};

template <class I, class V, class S>
class ButtonDialogToggleMediator : public DialogToggleMediator<I, V, S> {
  public:
    plat::Ref<plat::Button> Button;

  protected:
    // A click on the view's button opens the dialog.
    void toggleStrategy() override {
        Button = this->view->GameObject().template GetComponent<plat::Button>();
        if (Button) Button->onClick.AddListener(this, [this] { this->showDialog(); });
    }
};

// The mediator of an overlay menu that closes itself.
template <class V>
class OverlayMenuMediator : public ViewMediator<V> {
  public:
    plat::Inject<OverlaySignal> overlaySignal;

  protected:
    void closeMenu() {
        this->view->GameObject().Destroy();
        overlaySignal->Dispatch(false);
    }
};

}  // namespace Harrowdel
