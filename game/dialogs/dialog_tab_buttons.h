// The small parts that dialogs and their openers share: the tab strip of tabbed dialogs with its lifted tab,
// notification marks and per-tab listeners; the mediator bases of a button that opens a dialog and of an overlay menu
// that closes itself; and the colour set of the dice info dialog.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/rlist_wrapper.h"
#include "framework/util/tween_lib.h"
#include "game/dialogs/dialog_settings.h"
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

// The signal that tells whether an overlay menu is shown.
class OverlaySignal : public plat::Signal<bool> {};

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

class IDiceInfoDialogColor : public virtual IDialogColor {
  public:
    virtual plat::Color TitleTextColor() const = 0;
    virtual plat::Color ContainerColor() const = 0;
    virtual plat::Color DescriptionColor() const = 0;
    virtual plat::Color StatsTitleColor() const = 0;
    virtual plat::Color StatsValueColor() const = 0;
};

// The colours of the dice info dialog, one set per die.
struct DiceInfoDialogColor : DialogColor, IDiceInfoDialogColor {
    plat::Color TitleTextColor() const override { return titleTextColor; }
    plat::Color ContainerColor() const override { return containerColor; }
    plat::Color LevelBackgroundColor() const { return levelBackgroundColor; }
    plat::Color SkillBackgroundColor() const { return skillBackgroundColor; }
    plat::Color DescriptionColor() const override { return descriptionColor; }
    plat::Color SkillNameColor() const { return skillNameColor; }
    plat::Color SkillLabelColor() const { return skillLabelColor; }
    plat::Color StatsBackgroundColor() const { return statsBackgroundColor; }
    plat::Color StatsTitleColor() const override { return statsTitleColor; }
    plat::Color StatsValueColor() const override { return statsValueColor; }
    plat::Color EvolutionStatsBackgroundColor() const { return evolutionStatsBackgroundColor; }
    plat::Color FaceColor() const { return faceColor; }
    plat::Color FaceBackgroundColor() const { return faceBackgroundColor; }

    const kestrel::engine::OverridingColor& SmokeLayerColor() const override { return smokeLayerColor; }
    plat::Color TitleBannerColor() const override { return titleBannerColor; }
    plat::Color FrameColor() const override { return frameColor; }
    plat::Color FillColor() const override { return fillColor; }
    bool UseSeparateFillColor() const override { return useSeparateFillColor; }

    plat::Color titleTextColor;
    plat::Color containerColor;
    plat::Color levelBackgroundColor;
    plat::Color skillBackgroundColor;
    plat::Color descriptionColor;
    plat::Color skillNameColor;
    plat::Color skillLabelColor;
    plat::Color statsBackgroundColor;
    plat::Color statsTitleColor;
    plat::Color statsValueColor;
    plat::Color evolutionStatsBackgroundColor;
    plat::Color faceColor;
    plat::Color faceBackgroundColor;
};

}  // namespace Harrowdel
