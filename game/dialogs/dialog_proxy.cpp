/*
 * Passes each call on to the loaded instance through LoadedDialog, which throws while nothing is
 * loaded, so LoadDialog or DirectOpen has to finish first. The proxy keeps no copy of title,
 * options, layer or state.
 */
#include "game/dialogs/dialog_proxy.h"

namespace Harrowdel {

plat::Ref<IBackgroundDimming> LoadedDialogProxy::BackgroundDimming() {
    return LoadedDialog().BackgroundDimming();
}
plat::Ref<plat::Button> LoadedDialogProxy::CloseDialogButton() {
    return LoadedDialog().CloseDialogButton();
}
// The event belongs to the instance: once a destroy-on-close dialog has been dropped and loaded
// again, listeners have to be added anew.
plat::Event<>& LoadedDialogProxy::OnOpen() {
    return LoadedDialog().OnOpen();
}
plat::Event<>& LoadedDialogProxy::OnClose() {
    return LoadedDialog().OnClose();
}
plat::Event<>& LoadedDialogProxy::OnClosing() {
    return LoadedDialog().OnClosing();
}
DialogStateChange& LoadedDialogProxy::OnStateChange() {
    return LoadedDialog().OnStateChange();
}
void LoadedDialogProxy::CloseImmediately(std::string closeAction) {
    LoadedDialog().CloseImmediately(std::move(closeAction));
}
void LoadedDialogProxy::SetLayer(bool top) {
    LoadedDialog().SetLayer(top);
}
int LoadedDialogProxy::Layer() const {
    return LoadedDialog().Layer();
}
plat::Ref<plat::Canvas> LoadedDialogProxy::Canvas() {
    return LoadedDialog().Canvas();
}
plat::Ref<plat::CanvasGroup> LoadedDialogProxy::CanvasGroup() {
    return LoadedDialog().CanvasGroup();
}
std::string LoadedDialogProxy::Title() {
    return LoadedDialog().Title();
}
void LoadedDialogProxy::SetTitle(std::string title) {
    LoadedDialog().SetTitle(std::move(title));
}
DialogOptions& LoadedDialogProxy::Options() {
    return LoadedDialog().Options();
}
// LoadDialog, and DirectOpen through it, resets the options during set-up, so options given here
// last only if set after that.
void LoadedDialogProxy::SetOptions(DialogOptions options) {
    LoadedDialog().SetOptions(std::move(options));
}
std::string LoadedDialogProxy::DialogButtonIcon() const {
    return LoadedDialog().DialogButtonIcon();
}
bool LoadedDialogProxy::ShowResources() const {
    return LoadedDialog().ShowResources();
}
// Unlike IsOpen, which answers false without an instance, this throws.
DialogState LoadedDialogProxy::State() const {
    return LoadedDialog().State();
}
bool LoadedDialogProxy::DestroyOnClose() const {
    return LoadedDialog().DestroyOnClose();
}
plat::Ref<plat::Promise<>> LoadedDialogProxy::Show(bool fromStack) {
    return LoadedDialog().Show(fromStack);
}
plat::Ref<plat::Promise<>> LoadedDialogProxy::Hide(bool toStack) {
    return LoadedDialog().Hide(toStack);
}
// Opens the instance without PreOpen, so this path does not register the listener that unloads the
// template on close.
void LoadedDialogProxy::Open() {
    LoadedDialog().Open();
}

}  // namespace Harrowdel
