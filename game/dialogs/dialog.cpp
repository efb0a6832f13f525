/*
 * Runs the life of one dialog: it opens, animates, hides and closes, and keeps its frame, sounds,
 * layer and colours in step. Show registers the dialog with the stack and starts ShowRoutine,
 * which goes through mask, layout, the mediator's OnPreOpen and the effect before its promise
 * resolves. Close hands over to the mediator, Hide plays the way out, and CloseImmediately does
 * the final teardown. A show can be cut short between steps, so the back block, the mask and the
 * frame-rate request are each remembered in a field that the ending paths clear.
 */
#include "game/dialogs/dialog.h"

#include <fmt/format.h>

#include "framework/backend/analytics/game_events.h"
#include "framework/core/log.h"
#include "framework/engine/layers.h"
#include "framework/engine/platform_region.h"
#include "framework/engine/target_framerate.h"
#include "framework/io/resource_manager.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_stack.h"
#include "game/effects/effect.h"
#include "game/effects/effector.h"
#include "game/highlight/highlight_cameras.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

PLAT_REGISTER(Dialog, kestrel::engine::EngineComponent, settings);

namespace {

glm::vec4 Vec(plat::Color c) {
    return {c.r, c.g, c.b, c.a};
}

constexpr float kLongStep = 3.0f;
// Compared for equality, so a layout that does not settle is reported once, at its hundredth try,
// and not again on each later frame.
constexpr int kLayoutReportAttempt = 100;

float Now() {
    return plat::Engine::Current().Time().RealtimeSinceStartup();
}

}  // namespace

Dialog::Dialog() = default;
Dialog::~Dialog() = default;

plat::Ref<plat::Promise<>> Dialog::LoadDialog(bool) {
    return plat::ResolvedPromise();
}

// Title and SetTitle treat a missing title text as an error and throw, while the bottom button's
// getter answers an empty text and its setter does nothing.
std::string Dialog::Title() {
    DialogBase* frame = FrameBase();
    if (!frame || !frame->titleText) throw std::logic_error("The dialog " + Name() + " has no title text");
    return frame->titleText->Content();
}

void Dialog::SetTitle(std::string title) {
    DialogBase* frame = FrameBase();
    if (!frame || !frame->titleText) throw std::logic_error("The dialog " + Name() + " has no title text");
    frame->titleText->SetText(std::move(title));
}

int Dialog::Layer() const {
    return GameObject().Layer();
}

plat::Ref<plat::Canvas> Dialog::Canvas() {
    return GameObject().GetComponent<plat::Canvas>();
}

plat::Ref<plat::CanvasGroup> Dialog::CanvasGroup() {
    if (!canvasGroup_) {
        canvasGroup_ = GameObject().GetComponent<plat::CanvasGroup>();
        if (!canvasGroup_) canvasGroup_ = GameObject().AddComponent<plat::CanvasGroup>();
    }
    return canvasGroup_;
}

// Follows activation and not currentState_, so a dialog still animating in or out counts as open,
// and so does one hidden only by its alpha.
bool Dialog::IsOpen() const {
    return !IsDestroyed() && GameObject().ActiveInHierarchy();
}

plat::Ref<IBackgroundDimming> Dialog::BackgroundDimming() {
    return backgroundDimming ? backgroundDimming.Get() : plat::Ref<IBackgroundDimming>();
}

IDialogMediator* Dialog::Mediator() {
    for (auto& mediator : Mediators())
        if (auto* found = dynamic_cast<IDialogMediator*>(mediator.Peek())) return found;
    return nullptr;
}

void Dialog::SetMaskedTransition(plat::Ref<IMaskedTransition> transition) {
    if (auto* component = dynamic_cast<MaskedTransition*>(transition.Peek()))
        maskedTransition_ = plat::Ref<MaskedTransition>(component);
}

// The state, and how it shows: activation, or the canvas group's alpha and input.
void Dialog::SetState(DialogState state) {
    currentState_ = state;
    if (!IsDestroyed()) {
        // Closing changes no activation here, so the hide effect stays visible until Closed. With
        // the canvas group, Opening and Closing show at alpha 1 without input, Open adds input,
        // and Closed drops to alpha 0.
        if (settings.deactivateWhenHidden) {
            if (state == DialogState::Opening || state == DialogState::Open) GameObject().SetActive(true);
            if (state == DialogState::Closed) GameObject().SetActive(false);
        } else {
            auto group = CanvasGroup();
            bool open = state == DialogState::Open;
            group->SetAlpha(state == DialogState::Closed ? 0.0f : 1.0f);
            group->SetInteractable(open);
            group->SetBlocksRaycasts(open);
        }
    }
    onStateChange_.Dispatch(state);
}

plat::Ref<plat::Promise<>> Dialog::Show(bool fromStack) {
    auto promise = plat::MakePromise<>();
    SetInteractable(false);
    SetState(DialogState::Opening);
    // The routine's BackgroundDim asks the stack for its top dialog, so the stack has to know this
    // one first.
    DialogStack->DialogOpened(plat::Ref<IDialog>(this));
    if (!fromStack) PlayFrameSound(true);
    StartRoutine(ShowRoutine(promise, fromStack));
    // A show that is cut short leaves this promise unsettled, so none of this runs; OnDisable and
    // CloseImmediately clean up instead.
    promise->Then(this, [this] {
        if (IsDestroyed()) return;
        SetState(DialogState::Open);
        if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
        wantsHighFramerate_ = false;
        if (auto content = Content()) content->SetLocalScale(glm::vec3(1));
        onOpen_.Dispatch();
        SetInteractable(true);
    });
    promise->Fail(this, [this](const plat::Error&) {
        if (!IsDestroyed()) SetInteractable(true);
    });
    return promise;
}

// Takes the dialog through its steps in order: close the mask if there is one, lay out, run
// OnPreOpen, restore the scale, play the effect, resolve. The steps are chained promises, so they
// go on after the routine itself has ended.
plat::Routine Dialog::ShowRoutine(plat::Ref<plat::Promise<>> promise, bool reshow) {
    startTime_ = Now();
    // A show that an immediate close or a deactivation cut short goes no further, however late its steps settle.
    int generation = showGeneration_;
    BackgroundDimming::SetBlockBackAction(BackgroundDimming::BlockBackAction() + 1);
    // The flag records that this dialog owns one unit of the shared count, so ReleaseBackBlock
    // takes back that unit and no other dialog's.
    holdsBackBlock_ = true;
    plat::Ref<plat::RectTransform> content = Content();
    glm::vec3 scale = content ? content->LocalScale() : glm::vec3(1);
    // Content stays at scale 0 until OnPreOpen has succeeded, so a half-filled dialog is not seen;
    // the authored scale is kept for then.
    if (content) content->SetLocalScale(glm::vec3(0));

    // The mask covers the screen while the dialog is laid out, and opens again once the dialog has arrived.
    plat::Ref<MaskedTransition> mask =
        maskedTransition_ && maskedTransition_->IsOpen() && !reshow ? maskedTransition_ : plat::Ref<MaskedTransition>();
    auto layout = plat::MakePromise<>();
    if (mask) {
        PlaySound(settings.transitionSound, nullptr);
        mask->Close()->Then(this, [this, layout, generation] {
            if (generation != showGeneration_) return;
            CheckForLongTime("MaskClose");
            OnMaskedTransitionClosed();
            BackgroundDim(true);
            StartRoutine(LayoutRoutine(layout));
        });
        // Kept at once, while the mask is still closing, so the paths that cut a show short can
        // find it and open it again.
        closedMask_ = mask;
        promise->Then(this, [this] { ReopenMask(); });
    } else {
        BackgroundDim(true);
        StartRoutine(LayoutRoutine(layout));
    }

    plat::Ref<IEffect> effect = reshow ? settings.showFromStackEffect : ShowEffect();
    bool playEffect = effect && content;
    if (playEffect) {
        glm::vec3 position = content->LocalPosition();
        plat::Canvas* canvas = plat::Canvas::Of(GameObject());
        float height = canvas ? dynamic_cast<plat::RectTransform&>(canvas->GameObject().Transform()).Rect().height : 0;
        // Spends one frame two canvas heights down, at y -2160 for a height of 1080, then returns.
        // The layout may already be resolved when the chain below is attached, which relies on
        // Then also running on a settled promise.
        content->SetLocalPosition({0, -2 * height, 0});
        co_await plat::NextFrame();
        content->SetLocalPosition(position);
    }

    // The pending test lets the first failure alone close the dialog. Close is called before the
    // failure is reported, and the mask opens only after the close is through.
    auto fail = [this, promise, mask](const plat::Error& error) {
        if (!promise->IsPending()) return;
        auto closed = Close(fmt::format("Failed Opening a dialog {} because {}", Name(), error.What()));
        if (mask) closed->Then(this, [this] { ReopenMask(); });
        promise->ReportFail(error);
    };
    layout->Then(this, [this, promise, reshow, scale, effect, playEffect, content, fail, generation] {
        if (generation != showGeneration_) return;
        CheckForLongTime("Layout");
        plat::Ref<plat::Promise<>> preOpen;
        // A throw from OnPreOpen takes the same way out as a failed promise; otherwise the dialog
        // would stay at scale 0 with the back action blocked.
        try {
            IDialogMediator* mediator = Mediator();
            preOpen = mediator ? mediator->OnPreOpen(reshow) : plat::ResolvedPromise();
        } catch (...) {
            fail(plat::Error(std::current_exception()));
            return;
        }
        preOpen->Then(this, [this, promise, scale, effect, playEffect, content, fail, generation] {
            if (generation != showGeneration_) return;
            CheckForLongTime("PreOpen");
            if (content) content->SetLocalScale(scale);
            auto finish = [this, promise, generation] {
                if (generation != showGeneration_) return;
                CheckForLongTime("Effect");
                promise->Resolve();
            };
            if (!playEffect) {
                finish();
                return;
            }
            auto played = effect->Play(plat::Ref<plat::GameObject>(&content->GameObject()));
            if (!played) {
                finish();
                return;
            }
            played->Promise()->Then(this, finish);
            played->Promise()->Fail(this, fail);
        });
        preOpen->Fail(this, fail);
    });
    // Gives the block back on success and on failure alike; a show that never settles gives it
    // back in OnDisable or CloseImmediately.
    promise->Finally(this, [this] { ReleaseBackBlock(); });
}

// Each step measured from the end of the one before; only reported, never hurried.
void Dialog::CheckForLongTime(const char* action) {
    float now = Now();
    // A step that starts at 10.0 and ends at 13.5 took 3.5 and is reported; the next is then
    // measured from 13.5.
    if (now - startTime_ > kLongStep) {
        kestrel::debug::Log::WarningFormat("[Dialog] (LONG)({}){}", GameObject().Name(), action);
        if (Analytics)
            Analytics->Get<ErrorEvent>()->Send("Dialog", fmt::format("(LONG)({}){}", GameObject().Name(), action));
    }
    startTime_ = now;
}

// Tries the layout once a frame, with no limit, until DoLayout answers true. Content is at scale 1
// only during the try, with no suspension in between, so it is measured at full size without
// showing.
plat::Routine Dialog::LayoutRoutine(plat::Ref<plat::Promise<>> promise) {
    layoutAttempts_ = 0;
    while (true) {
        ++layoutAttempts_;
        if (layoutAttempts_ == kLayoutReportAttempt) {
            kestrel::debug::Log::WarningFormat("[Dialog] LayoutRoutine: {} is not laid out yet", GameObject().Name());
            if (Analytics) Analytics->Get<ErrorEvent>()->Send("Dialog", "LayoutRoutine");
        }
        auto content = Content();
        if (content) content->SetLocalScale(glm::vec3(1));
        bool done = DoLayout();
        if (content) content->SetLocalScale(glm::vec3(0));
        if (done) break;
        co_await plat::NextFrame();
    }
    promise->Resolve();
}

void Dialog::ReleaseBackBlock() {
    // Reached from the end of a show, from OnDisable and from CloseImmediately, in some closes
    // more than once; the flag lets only the first call lower the count.
    if (!holdsBackBlock_) return;
    holdsBackBlock_ = false;
    BackgroundDimming::SetBlockBackAction(BackgroundDimming::BlockBackAction() - 1);
}

plat::Ref<plat::Promise<>> Dialog::Hide(bool toStack, plat::Ref<plat::GameObject> content) {
    if (!content && settings.content) content = plat::Ref<plat::GameObject>(&settings.content->GameObject());
    if (IsDestroyed()) return plat::ResolvedPromise();
    auto promise = plat::MakePromise<>();
    SetState(DialogState::Closing);
    onClosing_.Dispatch();
    BackgroundDim(false);
    if (!toStack) PlayFrameSound(false);
    plat::Ref<IEffect> effect = HideEffect();
    if (toStack && settings.hideToStackEffect) effect = settings.hideToStackEffect;
    plat::Ref<IEffector> played = effect && content ? effect->Play(content) : plat::Ref<IEffector>();
    promise->Then(this, [this] { SetState(DialogState::Closed); });
    if (played) {
        // Finally resolves on a failed effect as well, so Closed is reached either way.
        played->Promise()->Finally(this, [promise] { promise->Resolve(); });
    } else {
        promise->Resolve();
    }
    return promise;
}

// Starts the close through the mediator and answers a promise that CloseImmediately resolves. A
// dialog that is neither active nor on the stack answers an already resolved one.
plat::Ref<plat::Promise<>> Dialog::Close(std::string closeAction) {
    // A close under way keeps its promise and its listeners; the mediator ignores the repeat.
    auto* core = dynamic_cast<DialogMediatorCore*>(Mediator());
    if (core && core->IsClosing() && closingPromise_) return closingPromise_;
    // Nothing to close: neither shown nor waiting in the stack.
    if (!IsOpen() && !DialogStack->IsOpen(this)) return plat::ResolvedPromise();
    if (!closingPromise_) closingPromise_ = plat::MakePromise<>();
    closingPromise_->Reset();
    auto promise = closingPromise_;
    if (IDialogMediator* mediator = Mediator()) mediator->Close(std::move(closeAction));
    return promise;
}

void Dialog::CloseImmediately(std::string) {
    // Holds the dialog alive through its own teardown: onClose_ listeners and Destroy may drop the
    // last other reference.
    plat::Ref<Dialog> keep(this);
    ++showGeneration_;
    onClose_.Dispatch();
    if (settings.destroyOnClose) {
        GameObject().Destroy();
    } else {
        GameObject().SetActive(false);
    }
    if (closingPromise_) closingPromise_->Resolve();
    // The dialog is still registered with the stack at this point, which is why BackgroundDim
    // counts the dialogs without this one.
    BackgroundDim(false);
    DialogStack->DialogClosed(plat::Ref<IDialog>(this));
    ReleaseBackBlock();
    ReopenMask();
    SetInteractable(true);
}

// A show cut short never resolves, so the mask it closed opens here rather than covering the screen for good.
void Dialog::ReopenMask() {
    // The field is emptied before the mask opens, so a second call finds nothing to do.
    if (auto mask = std::exchange(closedMask_, {}); mask && !mask->IsOpen()) mask->Open();
}

void Dialog::OnDisable() {
    EngineComponent::OnDisable();
    // A show cut short never reaches the end of its chain, which would give the block back.
    ++showGeneration_;
    ReleaseBackBlock();
    ReopenMask();
    // A finished opening has already withdrawn its request and cleared the flag, so this acts only
    // while the dialog still holds one.
    if (wantsHighFramerate_ && TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
    wantsHighFramerate_ = false;
}

// An inactive dialog is only activated here; layer, input and dim are set when it is already
// active.
void Dialog::Open() {
    if (!GameObject().ActiveInHierarchy()) {
        GameObject().SetActive(true);
        return;
    }
    SetLayer(true);
    CanvasGroup()->SetInteractable(true);
    BackgroundDim(true);
}

void Dialog::SetLayer(bool top) {
    // Without an overlay camera the fixed layers are used and the canvas keeps the camera it has.
    // With one, both layer and camera follow its top or its ordinary level.
    const Harrowdel::Layer* layer = &(top ? Layers::OverlayTop() : Layers::Overlay());
    plat::render::Camera* camera = nullptr;
    if (OverlayCamera) {
        layer = &(top ? OverlayCamera->TopLayer() : OverlayCamera->GetLayer());
        camera = top ? &OverlayCamera->TopCamera().View() : &OverlayCamera->Camera().View();
    }
    auto canvas = Canvas();
    if (canvas && camera) {
        canvas->SetRenderMode(plat::CanvasRenderMode::Camera);
        canvas->SetWorldCamera(camera);
    }
    if (layer->Index() >= 0) layer->SetRecursive(GameObject(), SetLayerPredicate());
}

// The dim shows only behind the top dialog, and goes only with the last one.
void Dialog::BackgroundDim(bool dim) {
    if (SkipDim() || !backgroundDimming) return;
    if (dim) {
        auto top = DialogStack->Top();
        if (!top || !top->Equals(this)) return;
        auto colors = Colors();
        backgroundDimming->Show(*this, colors ? &colors->smokeLayerColor : nullptr);
    } else if (DialogStack->DialogCountExcludingThis(this) == 0) {
        // With two dialogs open, closing one leaves a count of 1 and the dim stays; closing the
        // other gives 0 and it goes.
        backgroundDimming->Hide(*this);
    }
}

// Locks or frees the dialog and the meta canvas together, and asks for the high frame rate while
// locked. The meta canvas is handled even when the dialog is destroyed, so a teardown still frees
// the screen. The flag remembers the request for OnDisable.
void Dialog::SetInteractable(bool interactable) {
    if (MetaCanvas && *MetaCanvas)
        if (auto canvas = (*MetaCanvas)()) canvas->SetInteractable(interactable);
    if (!IsDestroyed()) CanvasGroup()->SetInteractable(interactable);
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), !interactable);
    wantsHighFramerate_ = !interactable;
}

plat::Ref<plat::Button> Dialog::CloseDialogButton() {
    if (settings.closeButtonRef) return settings.closeButtonRef;
    DialogBase* frame = FrameBase();
    return frame ? frame->closeButton : plat::Ref<plat::Button>();
}

// A dialog shown again from the stack, or put back on it, makes no sound: only a real opening or closing does.
void Dialog::PlayFrameSound(bool opening) {
    if (!AudioPlayer) return;
    DialogBase* frame = FrameBase();
    // The setting can replace the opening sound only; the closing sound comes from the frame.
    std::shared_ptr<kestrel::audio::SoundClip> sound = opening ? settings.openSound : nullptr;
    if (!sound && frame) sound = opening ? frame->openSound : frame->closeSound;
    PlaySound(sound, frame);
}

void Dialog::PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& sound, DialogBase* frame) {
    plat::AudioClipPtr clip = sound && AudioPlayer ? sound->Clip() : nullptr;
    if (!clip) return;
    kestrel::audio::SoundHandle handle = AudioPlayer->Play(clip, "Sfx", 0.0f);
    if (frame) handle.SetVolume(frame->soundVolume);
}

plat::Ref<IEffect> Dialog::HideEffect() {
    if (settings.hideEffect) return settings.hideEffect;
    DialogBase* frame = FrameBase();
    return frame ? frame->hideEffect : plat::Ref<IEffect>();
}

plat::Ref<IEffect> Dialog::ShowEffect() {
    if (settings.showEffect) return settings.showEffect;
    DialogBase* frame = FrameBase();
    return frame ? frame->showEffect : plat::Ref<IEffect>();
}

// The frame placed in the dialog, else one made from the frame template as the content's first child.
DialogBase* Dialog::FrameBase() {
    if (settings.dialogBase) return settings.dialogBase.Get();
    // The search is done once and its result kept, a failure included. A call made before
    // ResourceManager or the content is set therefore fixes the answer at null for this dialog.
    if (frameLooked_) return dialogBaseInstance_ ? dialogBaseInstance_.Get() : nullptr;
    frameLooked_ = true;
    if (settings.dialogBaseHandle.empty() || !settings.content || !ResourceManager) return nullptr;
    auto handle = ResourceManager->LoadPrefab(settings.dialogBaseHandle);
    auto made = handle.Get(true, nullptr);
    if (!made) return nullptr;
    dialogBaseInstance_ = made->GetComponent<DialogBase>();
    if (!dialogBaseInstance_) {
        made->DestroyImmediate();
        return nullptr;
    }
    dialogBaseInstance_->SetParent(*settings.content);
    return dialogBaseInstance_.Get();
}

plat::Ref<plat::Button> Dialog::BottomButton() {
    DialogBase* frame = FrameBase();
    return frame ? frame->bottomButton : plat::Ref<plat::Button>();
}

std::string Dialog::BottomButtonText() {
    DialogBase* frame = FrameBase();
    return frame && frame->bottomButtonText ? frame->bottomButtonText->Content() : std::string();
}

void Dialog::SetBottomButtonText(std::string text) {
    DialogBase* frame = FrameBase();
    if (frame && frame->bottomButtonText) frame->bottomButtonText->SetText(std::move(text));
}

void Dialog::CreateLayoutElements() {
    UpdateAppearance();
    UpdateColors();
}

// Empty sprite names and an empty title leave what the frame template brings. From the bottom
// button on, the rest is skipped where the frame has no such button.
void Dialog::UpdateAppearance() {
    DialogBase* frame = FrameBase();
    if (!frame) return;
    if (frame->banner) {
        frame->banner->GameObject().SetActive(settings.topBanner);
        if (!settings.bannerSprite.empty())
            frame->banner->SetSprite(plat::SpriteLibrary::Shared().Find(settings.bannerSprite));
    }
    if (frame->titleText && !settings.title.empty() && Lang) frame->titleText->SetText(Lang->Get(settings.title));
    if (frame->closeButton) frame->closeButton->GameObject().SetActive(settings.closeButton);
    if (!frame->bottomButton) return;
    frame->bottomButton->GameObject().SetActive(settings.bottomButton);
    if (!settings.bottomButtonSprite.empty() && frame->bottomButtonImage)
        frame->bottomButtonImage->SetSprite(plat::SpriteLibrary::Shared().Find(settings.bottomButtonSprite));
    if (frame->bottomButtonImage)
        frame->bottomButtonImage->GameObject().Transform().SetLocalScale(glm::vec3(settings.bottomButtonScale));
    if (TranslateButton() && frame->bottomButtonText && Lang)
        frame->bottomButtonText->SetText(Lang->Get(settings.bottomButtonText));
}

void Dialog::UpdateColors() {
    DialogBase* frame = FrameBase();
    auto colors = Colors();
    if (!frame || !colors) return;
    if (frame->frame) frame->frame->SetColour(Vec(settings.frameColor.GetValue(colors->FrameColor())));
    if (frame->fill) {
        frame->fill->GameObject().SetActive(settings.fillColor.overriding || colors->UseSeparateFillColor());
        frame->fill->SetColour(Vec(settings.fillColor.GetValue(colors->FillColor())));
    }
    if (frame->banner) frame->banner->SetColour(Vec(settings.titleBannerColor.GetValue(colors->TitleBannerColor())));
}

bool Dialog::DoLayout() {
    // Nothing to lay out counts as done, so LayoutRoutine ends on its first try.
    if (!settings.layout || !settings.content) return true;
    auto& rect = dynamic_cast<plat::RectTransform&>(GameObject().Transform());
    auto canvas = Canvas();
    const plat::render::Camera* camera = canvas ? canvas->WorldCamera() : nullptr;
    return settings.layout->SetSize(rect, *settings.content, camera);
}

// Scales the object's children together through a wrapper that fills the object.
static void ScaleChildren(plat::GameObject& object, float scale) {
    auto wrapper = plat::GameObject::CreateUi("ScaleWrapper", &object.Transform());
    auto& rect = dynamic_cast<plat::RectTransform&>(wrapper->Transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    wrapper->SetLayer(object.Layer());
    // Children are listed first because moving them while counting would shift the indices and
    // skip some. The wrapper is left out, since it cannot become its own parent.
    std::vector<plat::Transform*> children;
    for (int i = 0; i < object.Transform().ChildCount(); ++i)
        if (&object.Transform().Child(i) != &rect) children.push_back(&object.Transform().Child(i));
    for (auto* child : children) child->SetParent(&rect, false);
    rect.SetLocalScale(glm::vec3(scale));
}

// Once per dialog object, in its second frame: narrow screens get the mobile scale.
void Dialog::Update() {
    if (scalingDone_) return;
    if (!scalingDelayed_) {
        scalingDelayed_ = true;
        return;
    }
    // Set before the checks, so a dialog that has no canvas or fails the condition is not examined
    // again.
    scalingDone_ = true;
    plat::Canvas* canvas = plat::Canvas::Of(GameObject());
    if (!canvas) return;
    auto size = dynamic_cast<plat::RectTransform&>(canvas->GameObject().Transform()).Size();
    if (!MobileAdjustmentCondition::IsFulfilledFor(true, true, size.x, size.y)) return;
    ScaleChildren(GameObject(), MobileScale());
}

}  // namespace Harrowdel
