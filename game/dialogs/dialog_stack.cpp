/*
 * Keeps a scene's open dialogs in one list, bottom to top, and reports each change through the
 * injected count signal and then the stack's own event. DialogOpened and DialogClosed edit the
 * list before they call Changed, so listeners see it already updated. The clearing calls do not
 * touch the list; they close dialogs and rely on those closes to take the entries off.
 * DialogCamera listens to the signal and shifts its camera as its dialog gains or loses the top.
 */
#include "game/dialogs/dialog_stack.h"

#include <algorithm>

#include "game/highlight/highlight_cameras.h"
#include "platform/core/reflect.h"
#include "platform/world/camera.h"

namespace Harrowdel {

PLAT_REGISTER(DialogCamera, kestrel::engine::EngineComponent, dialog);

void IDialogStack::ClearWhere(const std::function<bool(const plat::Ref<IDialog>&)>& matches) {
    // A copy, bottom first: a close may close others, which are then skipped.
    std::vector<plat::Ref<IDialog>> copy = Dialogs();
    for (auto& dialog : copy)
        if (IsOpen(dialog.Peek()) && matches(dialog)) dialog->CloseImmediately(kClearStackAction);
}

void DialogStack::DialogOpened(plat::Ref<IDialog> dialog) {
    // An empty entry would break every later lookup, so none opens nothing.
    auto top = Top();
    if (!dialog || (top && top->Equals(dialog.Peek()))) return;
    auto found = std::find_if(openDialogs_.begin(), openDialogs_.end(),
                              [&](const plat::Ref<IDialog>& entry) { return entry->Equals(dialog.Peek()); });
    // A dialog already open lower down moves up instead of being listed twice: opening A on [A, B,
    // C] gives [B, C, A], and the signal reports the unchanged count 3 with opened true.
    if (found != openDialogs_.end()) openDialogs_.erase(found);
    openDialogs_.push_back(dialog);
    Changed(DialogCount(), true, dialog);
}

void DialogStack::DialogClosed(plat::Ref<IDialog> dialog) {
    auto found = std::find_if(openDialogs_.begin(), openDialogs_.end(),
                              [&](const plat::Ref<IDialog>& entry) { return entry->Equals(dialog.Peek()); });
    if (found != openDialogs_.end()) openDialogs_.erase(found);
    // Sent even when the dialog was not on the list, so a listener may see a close with an
    // unchanged count.
    Changed(DialogCount(), false, dialog);
}

void DialogStack::Changed(int count, bool opened, const plat::Ref<IDialog>& dialog) {
    if (dialogCountSignal) dialogCountSignal->Dispatch(count, opened, dialog);
    dialogsChange_.Dispatch();
}

plat::Ref<IDialog> DialogStack::Top() const {
    return openDialogs_.empty() ? plat::Ref<IDialog>() : openDialogs_.back();
}

int DialogStack::DialogCountExcludingThis(const IDialog* dialog) const {
    return static_cast<int>(std::count_if(openDialogs_.begin(), openDialogs_.end(),
                                          [&](const plat::Ref<IDialog>& entry) { return !entry->Equals(dialog); }));
}

bool DialogStack::IsOpen(const IDialog* dialog) const {
    return std::any_of(openDialogs_.begin(), openDialogs_.end(),
                       [&](const plat::Ref<IDialog>& entry) { return entry->Equals(dialog); });
}

bool DialogStack::IsOnlyOne(const IDialog* dialog) const {
    return openDialogs_.size() == 1 && openDialogs_.front()->Equals(dialog);
}

plat::Ref<IDialog> DialogStack::GetPreviousOf(const IDialog* dialog) const {
    if (!dialog) return {};
    // Starts at 1 because the bottom entry has nothing below it: in [A, B], B gives A and A gives
    // none.
    for (std::size_t i = 1; i < openDialogs_.size(); ++i)
        if (openDialogs_[i]->Equals(dialog)) return openDialogs_[i - 1];
    return {};
}

void DialogStack::Clear() {
    while (!openDialogs_.empty()) Top()->CloseImmediately(kClearStackAction);
}

// An afterThis that is not on the stack stops nothing, so the whole stack is closed.
void DialogStack::ClearAfter(const IDialog* afterThis) {
    while (!openDialogs_.empty() && !Top()->Equals(afterThis)) Top()->CloseImmediately(kClearStackAction);
}

plat::Ref<plat::Camera> DialogCamera::Camera() const {
    return GameObject().GetComponent<plat::Camera>();
}

void DialogCamera::Start() {
    EngineComponent::Start();
    DialogSignal->AddListener(this, &DialogCamera::OnDialog);
}

void DialogCamera::OnDialog(int, bool, plat::Ref<IDialog>) {
    auto camera = Camera();
    if (!camera || !OverlayCamera) return;
    auto top = DialogStack->Top();
    bool onTop = dialog && top && top->Equals(dialog.Get());
    // With the top overlay camera at depth 5, the camera gets 5 while its dialog is on top and 4
    // otherwise.
    camera->depth = OverlayCamera->TopCamera().depth - (onTop ? 0.0f : 1.0f);
}

}  // namespace Harrowdel
