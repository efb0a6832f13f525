/*
 * Drives the one dim canvas that lies behind the open dialogs. Show picks the colour, lights the
 * canvas and lets Blur place it under the top dialog; Hide reverses this and has Blur look at the
 * dialog beneath. Both raise StateChanged last, once the canvas, the covered elements and the HUD
 * camera are settled. Taps arrive through the click handler or the pointer trigger and end in Tap,
 * which a shared count of blockers can hold back.
 */
#include "game/dialogs/background_dimming.h"

#include <algorithm>

#include "game/dialogs/dialog_stack.h"
#include "platform/core/reflect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

PLAT_REGISTER(BlurAware, kestrel::engine::EngineComponent, progressCheck);
PLAT_REGISTER(BackgroundDimming, kestrel::engine::EngineComponent, defaultDimmingColor, sortinOrderOffset, canvas,
              image, elements);

namespace {
int backActionBlockers = 0;
}

int BackgroundDimming::BlockBackAction() {
    return backActionBlockers;
}

void BackgroundDimming::SetBlockBackAction(int value) {
    // A release too many stops at 0: with -1 stored, the next block would only bring the count
    // back to 0 and hold nothing.
    backActionBlockers = std::max(0, value);
}

void BackgroundDimming::Awake() {
    EngineComponent::Awake();
    SetUp();
}

// Runs once, from Awake or from the first Show. If Show comes first, the flag keeps a later Awake
// from switching off the canvas that Show has just lit.
void BackgroundDimming::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    if (canvas) canvas->GameObject().SetActive(false);
    for (auto& element : elements)
        if (element)
            if (auto aware = element->GetComponent<BlurAware>()) cachedAwares_.push_back(aware);
}

void BackgroundDimming::Start() {
    EngineComponent::Start();
    if (!canvas) return;
    // SetUp leaves the canvas off, so the search has to include inactive objects.
    if (auto trigger = canvas->GameObject().GetComponentInChildren<plat::EventTrigger>(true))
        trigger->Add(plat::EventTriggerType::PointerClick).callback.AddListener(this, [this](plat::PointerEventData&) {
            Tap();
        });
}

bool BackgroundDimming::IsVisible() const {
    return canvas && canvas->Enabled() && image && image->GameObject().ActiveInHierarchy() && image->Enabled() &&
           image->Colour().w > 0;
}

plat::Color BackgroundDimming::Color() const {
    if (!image) return {0, 0, 0, 0};
    glm::vec4 c = image->Colour();
    return {c.x, c.y, c.z, c.w};
}

void BackgroundDimming::Show(IDialog& dialog, const kestrel::engine::OverridingColor* color) {
    SetUp();
    if (DialogStack) {
        auto top = DialogStack->Top();
        // A dialog lower in the stack must not take the dim from the top one. A dialog the stack
        // does not hold at all is let through.
        if (!(top && top->Equals(&dialog)) && DialogStack->IsOpen(&dialog)) return;
    }
    // On the meta screen the dim shows the blurred background picture, and the HUD behind it need not be drawn.
    if (plat::Ref<IMetaBackgroundCanvas> background = Background ? Background() : plat::Ref<IMetaBackgroundCanvas>()) {
        plat::Ref<plat::Image> picture = background->BlurredBackground();
        if (image && picture) image->SetSprite(picture->SpriteSource());
        SwitchHudCamera(false);
    }
    // An override counts only if it is given and marked overriding. The default alpha of 0.6 is
    // reported below as visible but not opaque; only exactly 1 is opaque.
    plat::Color chosen = color && color->overriding ? color->Value() : defaultDimmingColor;
    if (image) image->SetColour({chosen.r, chosen.g, chosen.b, chosen.a});
    blurringDialogs_.push_back(dialog.Identity());
    if (canvas) canvas->GameObject().SetActive(true);
    Blur(true);
    stateChanged_.Dispatch(BackgroundDimmingState{true, chosen.a == 1.0f});
}

void BackgroundDimming::Hide(IDialog& dialog) {
    // Restores the elements before the canvas goes. Dialog may call Hide again in CloseImmediately
    // after an animated hide, so a dialog no longer in the list is no error.
    Blur(false);
    auto found = std::find(blurringDialogs_.begin(), blurringDialogs_.end(), dialog.Identity());
    if (found != blurringDialogs_.end()) blurringDialogs_.erase(found);
    if (canvas) canvas->GameObject().SetActive(false);
    SwitchHudCamera(true);
    stateChanged_.Dispatch(BackgroundDimmingState{false, false});
}

void BackgroundDimming::RefreshBlur() {
    if (blurringDialogs_.empty() || !DialogStack || !DialogStack->IsAnyDialogOpen()) return;
    Blur(true);
}

void BackgroundDimming::SwitchHudCamera(bool on) {
    plat::Ref<IHudCamera> camera = HudCamera ? HudCamera() : plat::Ref<IHudCamera>();
    if (camera) camera->Camera().GameObject().SetActive(on);
}

// The dim sits two sorting steps below the reference dialog, on its layer and camera.
void BackgroundDimming::Blur(bool blur) {
    plat::Ref<IDialog> reference;
    if (DialogStack) {
        auto top = DialogStack->Top();
        // While hiding, the closing dialog is still on the stack, so the one beneath it becomes
        // the reference.
        reference = blur ? top : DialogStack->GetPreviousOf(top.Peek());
    }
    if (reference && canvas) {
        int layer = reference->Layer();
        canvas->GameObject().SetLayer(layer);
        std::vector<plat::Transform*> pending{&canvas->GameObject().Transform()};
        while (!pending.empty()) {
            plat::Transform* next = pending.back();
            pending.pop_back();
            next->GameObject().SetLayer(layer);
            for (int i = 0; i < next->ChildCount(); ++i) pending.push_back(&next->Child(i));
        }
        if (auto dialogCanvas = reference->Canvas()) {
            canvas->SetRenderMode(dialogCanvas->RenderMode());
            canvas->SetWorldCamera(dialogCanvas->WorldCamera());
            // With a dialog at order 10 and the offset 2, the dim is drawn at 8.
            canvas->SetSortingOrder(dialogCanvas->SortingOrder() - sortinOrderOffset);
        }
    }
    for (auto& aware : cachedAwares_) {
        // An element with its check off keeps the state it has. With no reference dialog left,
        // hide is false and the others come back.
        if (!aware || !aware->ProgressCheck()) continue;
        bool hide = reference && aware->DoBlur(*reference);
        aware->GameObject().SetActive(!hide);
    }
}

void BackgroundDimming::OnPointerClick(plat::PointerEventData&) {
    Tap();
}

// A tap on the dim is the top dialog's back press, unless something holds the back action.
void BackgroundDimming::Tap() {
    if (!DialogStack || !DialogStack->IsAnyDialogOpen() || BlockBackAction() != 0) return;
    DialogStack->Top()->SimulateBackButtonClick();
}

}  // namespace Harrowdel
