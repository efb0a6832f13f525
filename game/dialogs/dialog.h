// The base view of every dialog: its states and how they show, the show with its layout attempts and watchdog, the
// hide with its effect, the close through the mediator and the immediate close, the overlay camera it draws on, the
// background dim behind the top dialog, and interactivity.
#pragma once

#include <functional>
#include <string>

#include "framework/backend/analytics/analytics.h"
#include "framework/engine/animated_widgets.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/engine_services.h"
#include "game/dialogs/dialog_settings.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/localization/lang.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace plat {
class Button;
class Canvas;
class CanvasGroup;
}  // namespace plat

namespace kestrel {
namespace io {
class IResourceManager;
}
namespace performance {
class ITargetFramerate;
}
}  // namespace kestrel

namespace Harrowdel {

class IBackgroundDimming;
class IDialogStack;
class IOverlayCamera;

enum class DialogState { Opening = 0, Open = 1, Closing = 2, Closed = 3 };

// Closing and Closed both count as closed.
inline bool IsClosed(DialogState state) {
    return state == DialogState::Closing || state == DialogState::Closed;
}

// The options of one opening: an optional callback run once the dialog has closed.
struct DialogOptions {
    DialogOptions() = default;
    explicit DialogOptions(std::function<void()> onClose) : OnClose(std::move(onClose)) {}
    std::function<void()> OnClose;
};

using DialogStateChange = plat::Event<DialogState>;

// What the dialog view asks of its mediator.
class IDialogMediator {
  public:
    virtual ~IDialogMediator() = default;
    virtual plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) = 0;
    virtual void Close(std::string closeAction) = 0;
};

// Every dialog, and every proxy that stands in for one.
class IDialog {
  public:
    virtual ~IDialog() = default;

    virtual plat::Ref<plat::Promise<>> LoadDialog(bool async) = 0;
    virtual DialogState State() const = 0;
    virtual bool ShowResources() const = 0;
    virtual std::string DialogButtonIcon() const = 0;
    virtual std::string Title() = 0;
    virtual void SetTitle(std::string title) = 0;
    virtual DialogOptions& Options() = 0;
    virtual void SetOptions(DialogOptions options) = 0;
    virtual plat::Ref<plat::Promise<>> Show(bool fromStack) = 0;
    virtual plat::Ref<plat::Promise<>> Hide(bool toStack) = 0;
    virtual void Open() = 0;
    virtual plat::Ref<plat::Promise<>> Close(std::string closeAction) = 0;
    virtual void CloseImmediately(std::string closeAction) = 0;
    virtual bool DestroyOnClose() const = 0;
    virtual int Layer() const = 0;
    virtual plat::Ref<plat::Canvas> Canvas() = 0;
    virtual plat::Ref<plat::CanvasGroup> CanvasGroup() = 0;
    virtual bool IsOpen() const = 0;
    virtual void SetLayer(bool top) = 0;
    virtual plat::Event<>& OnOpen() = 0;
    virtual plat::Event<>& OnClose() = 0;
    virtual plat::Event<>& OnClosing() = 0;
    virtual plat::Ref<IBackgroundDimming> BackgroundDimming() = 0;
    virtual plat::Ref<plat::Button> CloseDialogButton() = 0;
    virtual DialogStateChange& OnStateChange() = 0;
    virtual void SimulateBackButtonClick() = 0;

    // The dialog object behind this one: the dialog itself, or the instance of a proxy (null while none is
    // loaded). Two dialogs are equal when they stand for the same instance, so a proxy equals its dialog.
    virtual const IDialog* Identity() const = 0;
    bool Equals(const IDialog* other) const {
        if (!other) return false;
        const IDialog* mine = Identity();
        return mine ? mine == other->Identity() : other->Identity() == nullptr;
    }
};

class Dialog : public kestrel::engine::EngineComponent, public virtual IDialog {
  public:
    Dialog();
    ~Dialog() override;

    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IBackgroundDimming> backgroundDimming;
    plat::InjectOptional<IOverlayCamera> OverlayCamera;
    plat::Inject<IDialogStack> DialogStack;
    plat::InjectOptional<kestrel::performance::ITargetFramerate> TargetFramerate;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<kestrel::engine::ITime> Time;
    // The meta scene's menu, which follows the dialog's interactivity; none outside the meta scene.
    plat::InjectOptional<plat::Provider<IMetaUICanvas>> MetaCanvas;
    // Told, as "Dialog" error events, of show steps that took long and of layouts that would not settle.
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;

    // Set on the template.
    DialogSettings settings;

    // IDialog
    plat::Ref<plat::Promise<>> LoadDialog(bool async) override;
    DialogState State() const override { return currentState_; }
    bool ShowResources() const override { return settings.showResources; }
    void SetShowResources(bool show) { settings.showResources = show; }
    std::string DialogButtonIcon() const override { return settings.dialogButtonIcon; }
    std::string Title() override;
    void SetTitle(std::string title) override;
    DialogOptions& Options() override { return options_; }
    void SetOptions(DialogOptions options) override { options_ = std::move(options); }
    plat::Ref<plat::Promise<>> Show(bool fromStack) override;
    plat::Ref<plat::Promise<>> Hide(bool toStack) override { return Hide(toStack, {}); }
    virtual plat::Ref<plat::Promise<>> Hide(bool toStack, plat::Ref<plat::GameObject> content);
    void Open() override;
    plat::Ref<plat::Promise<>> Close(std::string closeAction) override;
    void CloseImmediately(std::string closeAction) override;
    bool DestroyOnClose() const override { return settings.destroyOnClose; }
    int Layer() const override;
    plat::Ref<plat::Canvas> Canvas() override;
    plat::Ref<plat::CanvasGroup> CanvasGroup() override;
    bool IsOpen() const override;
    using EngineComponent::SetLayer;
    void SetLayer(bool top) override;
    plat::Event<>& OnOpen() override { return onOpen_; }
    plat::Event<>& OnClose() override { return onClose_; }
    plat::Event<>& OnClosing() override { return onClosing_; }
    plat::Ref<IBackgroundDimming> BackgroundDimming() override;
    plat::Ref<plat::Button> CloseDialogButton() override;
    DialogStateChange& OnStateChange() override { return onStateChange_; }
    void SimulateBackButtonClick() override { BackButtonSimulated.Dispatch(); }
    const IDialog* Identity() const override { return this; }

    // Raised by SimulateBackButtonClick; the mediator answers it.
    plat::Event<> BackButtonSimulated;

    bool Floating() const { return settings.floating; }
    plat::Ref<plat::RectTransform> Content() const { return settings.content; }
    float MobileScale() const { return settings.scale.Value(); }
    virtual bool ShowStackedDialogs() const { return settings.showStackedDialogs; }
    const std::shared_ptr<DialogLayout>& Layout() const { return settings.layout; }
    bool UseMaskedTransition() const { return settings.useMaskedTransition; }
    plat::Ref<MaskedTransition> GetMaskedTransition() const { return maskedTransition_; }
    // Kept only when it is a MaskedTransition component; anything else is ignored.
    void SetMaskedTransition(plat::Ref<IMaskedTransition> transition);
    // The override set through SetColors, else the template's colour set.
    std::shared_ptr<DialogColor> Colors() const { return overrideColor_ ? overrideColor_ : settings.colors; }
    void SetColors(std::shared_ptr<DialogColor> colors) { overrideColor_ = std::move(colors); }
    IDialogMediator* Mediator();
    // The frame, made from its template on first use; null when the dialog has none.
    DialogBase* FrameBase();
    plat::Ref<plat::Button> BottomButton();
    std::string BottomButtonText();
    void SetBottomButtonText(std::string text);
    plat::Ref<IEffect> HideEffect();
    plat::Ref<IEffect> ShowEffect();
    // The open or close sound of the dialog's settings or of its frame.
    void PlayFrameSound(bool opening);
    // On the "Sfx" channel, at the frame's volume when a frame is given.
    void PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& sound, DialogBase* frame);

    // The frame's appearance and colours; run once, when the mediator registers.
    void CreateLayoutElements();
    void UpdateAppearance();
    virtual void UpdateColors();
    // Sizes the content; false while the canvas has no size yet.
    virtual bool DoLayout();
    virtual bool SkipDim() const { return false; }
    virtual bool TranslateButton() const { return !settings.dontTranslateButtonText; }
    // Which children SetLayer moves; all when empty.
    virtual std::function<bool(plat::GameObject&)> SetLayerPredicate() { return {}; }
    virtual void OnMaskedTransitionClosed() {}

    // Internal steps, open to subclasses.
    void SetState(DialogState state);
    void BackgroundDim(bool dim);
    void SetInteractable(bool interactable);

    // The number of layout attempts made by the latest show.
    int LayoutAttempts() const { return layoutAttempts_; }

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    plat::Routine ShowRoutine(plat::Ref<plat::Promise<>> promise, bool reshow);
    plat::Routine LayoutRoutine(plat::Ref<plat::Promise<>> promise);
    void CheckForLongTime(const char* action);
    void ReleaseBackBlock();
    void ReopenMask();

    DialogStateChange onStateChange_;
    plat::Event<> onOpen_;
    plat::Event<> onClose_;
    plat::Event<> onClosing_;
    std::shared_ptr<DialogColor> overrideColor_;
    plat::Ref<plat::Promise<>> closingPromise_;
    plat::Ref<plat::CanvasGroup> canvasGroup_;
    plat::Ref<DialogBase> dialogBaseInstance_;
    bool frameLooked_ = false;
    plat::Ref<MaskedTransition> maskedTransition_;
    // The mask this show closed, until it opens again.
    plat::Ref<MaskedTransition> closedMask_;
    DialogState currentState_ = DialogState::Closed;
    DialogOptions options_;
    bool scalingDone_ = false;
    bool scalingDelayed_ = false;
    float startTime_ = 0;
    int layoutAttempts_ = 0;
    // Counts the cut-offs of shows: an immediate close or a deactivation ends the show under way.
    int showGeneration_ = 0;
    // Whether this dialog's show still holds one count of the back-action block.
    bool holdsBackBlock_ = false;
    // Whether this dialog asked for the high frame rate and has not withdrawn it.
    bool wantsHighFramerate_ = false;
};

}  // namespace Harrowdel
