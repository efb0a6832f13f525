/*
 * Runs a dialog's open flow, close flow and back button handling as chains of promise callbacks.
 * Enabling starts the open flow once registration is done; the Close overloads lead to the last
 * one, which waits for the hide and then finishes through CloseImmediately. The flag closing_
 * keeps a second close out, and closeGeneration_ cancels a pending one. Because callbacks can
 * arrive late, they fetch the view again before using it.
 */
#include "game/dialogs/dialog_mediator.h"

#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dialogs/overlay.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

plat::Ref<plat::Promise<>> DialogMediatorCore::OnPreOpen(bool) {
    // HandleBackButtonClick ignores presses from here until OnOpen turns the flag on, so a press
    // during the opening cannot close the dialog.
    canBackButtonClose_ = false;
    return plat::ResolvedPromise();
}

void DialogMediatorCore::Registered() {
    registered_ = true;
    Dialog* view = DialogView();
    view->CreateLayoutElements();
    view->BackButtonSimulated.AddListener(&Self(), [this] { OnSimulatedBack(); });
    view->OnClose().AddListener(&Self(), [this] { OnImmediateClose(); });
    // The component can be enabled before it is registered; Enabled then only leaves this flag,
    // and the postponed open flow runs here, after the listeners are in place.
    if (enableRequested_) {
        enableRequested_ = false;
        Enabled();
    }
}

// The open flow: the previous top goes down (hidden to the stack unless this dialog shows stacked dialogs), this
// dialog takes the top layer and shows once the previous one has hidden.
void DialogMediatorCore::Enabled() {
    if (!registered_) {
        enableRequested_ = true;
        return;
    }
    Dialog* view = DialogView();
    closeAction_ = DefaultCloseAction;
    closing_ = false;
    view->UpdateColors();
    Block(true);
    auto content = view->Content();
    if (!view->Floating() && content) content->SetLocalPosition(glm::vec3(0));
    plat::Ref<IDialog> previous = DialogStack->Top();
    bool reshow = DialogStack->IsOpen(view);
    // Zero scale keeps the content unseen while the previous dialog is still hiding.
    if (content) content->SetLocalScale(glm::vec3(0));
    // Already resolved, so that Then below works the same way when nothing has to hide first.
    plat::Ref<plat::Promise<>> hidden = plat::ResolvedPromise();
    if (previous && !previous->Equals(view)) {
        if (auto group = previous->CanvasGroup()) group->SetInteractable(false);
        if (!view->ShowStackedDialogs() && !IsClosed(previous->State())) hidden = previous->Hide(true);
        previous->SetLayer(false);
    }
    view->SetLayer(true);
    hidden->Then(&Self(), [this, reshow] {
        Dialog* shownView = DialogView();
        if (!shownView || Self().IsDestroyed() || shownView->IsDestroyed()) return;
        shownView->Show(reshow)->Then(&Self(), [this] {
            Dialog* opened = DialogView();
            if (!opened || Self().IsDestroyed() || opened->IsDestroyed()) return;
            OnOpen();
            if (auto button = opened->CloseDialogButton()) {
                // The open flow runs again each time the same view is enabled; clearing first
                // keeps one tap from calling Close several times.
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener(&Self(), [this] { Close(); });
            }
        });
    });
}

void DialogMediatorCore::Disabled() {
    Block(false);
}

void DialogMediatorCore::Close(std::string closeAction) {
    // A second close while one runs would rerun the flow and replace the first answer.
    Dialog* view = DialogView();
    if (closing_ || !view || (!view->IsOpen() && !DialogStack->IsOpen(view))) return;
    closeAction_ = std::move(closeAction);
    Close();
}

void DialogMediatorCore::Close() {
    Close([this] { DoClose(); });
}

void DialogMediatorCore::Close(std::function<void()> onClose) {
    if (closing_) return;
    Dialog* view = DialogView();
    // A dialog that is neither shown nor in the stack has closed already; closing it again would answer twice.
    if (!view || (!view->IsOpen() && !DialogStack->IsOpen(view))) return;
    Close(view->Hide(false), std::move(onClose));
}

// The close flow: once hidden, the callbacks, the immediate close, the lower layer, and the dialog below back.
void DialogMediatorCore::Close(plat::Ref<plat::Promise<>> hidden, std::function<void()> onClose) {
    if (closing_) return;
    closing_ = true;
    // Remembers the count at the start: if it was 0 and an immediate close makes it 1 before the
    // hide ends, the callback sees the mismatch and leaves.
    int generation = closeGeneration_;
    hidden->Then(&Self(), [this, onClose, generation] {
        Dialog* view = DialogView();
        // An immediate close (a clearing of the stack) already finished this dialog.
        if (!view || generation != closeGeneration_) return;
        if (view->Options().OnClose) view->Options().OnClose();
        if (onClose) onClose();
        Block(false);
        plat::Ref<IDialog> top = DialogStack->Top();
        // Asked before CloseImmediately, since afterwards the stack may no longer hold the dialog;
        // only one that was on top brings back the dialog below.
        bool wasTop = top && top->Equals(view);
        view->CloseImmediately(closeAction_);
        view->SetLayer(false);
        if (!wasTop) return;
        plat::Ref<IDialog> next = DialogStack->Top();
        if (next && !next->Equals(view)) next->Open();
    });
}

void DialogMediatorCore::OnImmediateClose() {
    ++closeGeneration_;
    closing_ = false;
    Block(false);
}

void DialogMediatorCore::HandleBackButtonClick(bool simulated) {
    Dialog* view = DialogView();
    if (!view || Self().IsDestroyed() || view->IsDestroyed() || !DialogStack || !Input) return;
    bool pressed = simulated || Input->BackButtonUp();
    if (!pressed || !canBackButtonClose_) return;
    if (LoadingOverlay && LoadingOverlay->IsVisible()) return;
    plat::Ref<IDialog> top = DialogStack->Top();
    if (!top || !top->Equals(view)) return;
    // A running tutorial gets the press ahead of the close button, even a usable one.
    if (TutorialState && TutorialState->TutorialActive()) {
        OnBackButtonPressedTutorial();
        return;
    }
    auto button = view->CloseDialogButton();
    // Back closes the dialog only where a tap on the close button could; otherwise the mediator's
    // own hook decides.
    if (button && view->State() == DialogState::Open && button->GameObject().ActiveInHierarchy() && button->Enabled() &&
        button->Interactable()) {
        Close();
    } else {
        OnBackButtonPressed();
    }
}

void DialogMediatorCore::Block(bool block) {
    // Repeated calls with the same value do nothing, so blocks and unblocks stay paired; blocker_
    // is kept so that unblocking works without a view.
    if (block == blocking_ || !Toucher) return;
    Dialog* view = DialogView();
    if (block && !view) return;
    blocking_ = block;
    if (block) {
        blocker_ = &view->GameObject();
        Toucher->SetBlock(blocker_);
    } else {
        Toucher->UnBlock(blocker_);
    }
}

}  // namespace Harrowdel
