// A dialog that shows nothing: it reports itself open and settles every promise at once, for tests that need a
// dialog only to count, order or answer. A test overrides what it watches.
#pragma once

#include <string>

#include "game/dialogs/dialog.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel::testing {

// Answers the whole dialog interface with fixed values, so a test can derive from it and override
// a single call. Opening, hiding and closing change nothing: the state stays open throughout, and
// none of these calls raises an event. Only the options and the event objects are held, in public
// members that a test can read or raise directly.
class StubDialog : public plat::Object, public virtual IDialog {
  public:
    plat::Ref<plat::Promise<>> LoadDialog(bool) override { return plat::ResolvedPromise(); }
    DialogState State() const override { return DialogState::Open; }
    bool ShowResources() const override { return false; }
    std::string DialogButtonIcon() const override { return {}; }
    std::string Title() override { return {}; }
    void SetTitle(std::string) override {}
    DialogOptions& Options() override { return options; }
    void SetOptions(DialogOptions o) override { options = std::move(o); }
    plat::Ref<plat::Promise<>> Show(bool) override { return plat::ResolvedPromise(); }
    plat::Ref<plat::Promise<>> Hide(bool) override { return plat::ResolvedPromise(); }
    void Open() override {}
    // The string is dropped and neither OnClosing nor OnClose fires, so a test whose subscribers
    // wait for them must raise them itself.
    plat::Ref<plat::Promise<>> Close(std::string) override { return plat::ResolvedPromise(); }
    void CloseImmediately(std::string) override {}
    bool DestroyOnClose() const override { return false; }
    int Layer() const override { return 0; }
    // An empty reference, as for the other parts below, so code under test must check it before
    // use.
    plat::Ref<plat::Canvas> Canvas() override { return {}; }
    plat::Ref<plat::CanvasGroup> CanvasGroup() override { return {}; }
    bool IsOpen() const override { return true; }
    void SetLayer(bool) override {}
    plat::Event<>& OnOpen() override { return events[0]; }
    plat::Event<>& OnClose() override { return events[1]; }
    plat::Event<>& OnClosing() override { return events[2]; }
    plat::Ref<IBackgroundDimming> BackgroundDimming() override { return {}; }
    plat::Ref<plat::Button> CloseDialogButton() override { return {}; }
    DialogStateChange& OnStateChange() override { return stateChange; }
    void SimulateBackButtonClick() override {}
    // Virtual inheritance leaves one IDialog base even if a subclass also reaches it virtually
    // through another interface, so this pointer stays unambiguous.
    const IDialog* Identity() const override { return this; }

    DialogOptions options;
    // Indexed by the accessors above: 0 open, 1 close, 2 closing.
    plat::Event<> events[3];
    DialogStateChange stateChange;
};

}  // namespace Harrowdel::testing
