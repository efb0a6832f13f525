// The background dimming: one canvas behind the open dialogs. When a dialog opens on top of the stack the dim shows
// just below it, main-menu elements that the dialog covers hide, and a tap on the dim is the top dialog's back
// button, unless something holds the back action (a dialog while it animates open, a running tutorial).
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/overriding.h"
#include "game/dialogs/meta_background_canvas.h"
#include "game/highlight/highlight_cameras.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"
#include "platform/ui/pointer_events.h"

namespace plat {
class Canvas;
class Image;
}  // namespace plat

namespace Harrowdel {

class IDialog;
class IDialogStack;

struct BackgroundDimmingState {
    bool visible = false;
    bool opaque = false;
};

// A main-menu element that hides while a dimmed dialog covers it.
class BlurAware : public kestrel::engine::EngineComponent {
  public:
    virtual bool ProgressCheck() const { return progressCheck; }
    virtual void SetProgressCheck(bool check) { progressCheck = check; }
    // Whether this element hides while the given dialog is dimmed.
    virtual bool DoBlur(IDialog& dialog) = 0;
    bool Blurrable() const { return ProgressCheck(); }

    bool progressCheck = true;
};

class IBackgroundDimming {
  public:
    virtual ~IBackgroundDimming() = default;
    virtual plat::Event<BackgroundDimmingState>& StateChanged() = 0;
    virtual bool IsVisible() const = 0;
    virtual plat::Color Color() const = 0;
    // color may be null: the default dim colour.
    virtual void Show(IDialog& dialog, const kestrel::engine::OverridingColor* color) = 0;
    virtual void Hide(IDialog& dialog) = 0;
    // Shows or hides the views that follow the dim (the resource bars) again for the top dialog, after that dialog
    // changed whether it shows them.
    virtual void RefreshBlur() = 0;
};

class BackgroundDimming : public kestrel::engine::EngineComponent,
                          public IBackgroundDimming,
                          public plat::IPointerClickHandler {
  public:
    plat::InjectOptional<IDialogStack> DialogStack;
    // The meta screen's blurred background picture and its HUD camera; both answer nothing in other scenes.
    plat::InjectOptional<plat::Provider<IMetaBackgroundCanvas>> Background;
    plat::InjectOptional<plat::Provider<IHudCamera>> HudCamera;

    plat::Color defaultDimmingColor{0, 0, 0, 0.6f};
    int sortinOrderOffset = 2;
    plat::Ref<plat::Canvas> canvas;
    plat::Ref<plat::Image> image;
    std::vector<plat::Ref<plat::GameObject>> elements;

    // Process-wide: while above 0, a tap on the dim is not a back press. Never below 0.
    static int BlockBackAction();
    static void SetBlockBackAction(int value);

    plat::Event<BackgroundDimmingState>& StateChanged() override { return stateChanged_; }
    bool IsVisible() const override;
    plat::Color Color() const override;
    void Show(IDialog& dialog, const kestrel::engine::OverridingColor* color) override;
    void Hide(IDialog& dialog) override;
    void RefreshBlur() override;
    // The tap on the dim.
    void OnPointerClick(plat::PointerEventData& event) override;
    void Tap();

  protected:
    void Awake() override;
    // Hooks the tap to the pointer trigger on or under the dim canvas, if there is one.
    void Start() override;

  private:
    void SetUp();
    void Blur(bool blur);
    void SwitchHudCamera(bool on);

    plat::Event<BackgroundDimmingState> stateChanged_;
    std::vector<plat::Ref<BlurAware>> cachedAwares_;
    std::vector<const IDialog*> blurringDialogs_;
    bool setUp_ = false;
};

}  // namespace Harrowdel
