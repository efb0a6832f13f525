// The stack on its own, with dialogs that only report themselves: order, the signal, the lookups and the clearing
// operations.
#include <gtest/gtest.h>

#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/dialog_stack.h"
#include "platform/core/resolved_promise.h"
#include "tests/game/dialogs/stub_dialog.h"

namespace Harrowdel::testing {
namespace {

// A dialog that closes by telling the stack, and remembers the action.
class FakeDialog : public StubDialog {
  public:
    // The stack is held as a bare pointer and not kept alive by the dialog, so a dialog must not
    // be closed after its stack is gone. Here the stack belongs to the fixture, which outlives the
    // dialogs a test body makes.
    FakeDialog(std::string name, IDialogStack* stack) : name(std::move(name)), stack(stack) {}
    std::string name;
    IDialogStack* stack;
    std::vector<std::string> closes;

    std::string Title() override { return name; }
    // The action is noted before the stack is told, so a listener that runs inside DialogClosed
    // already finds it in closes. There is no check for a second call: closing twice leaves two
    // entries, which is what lets the tests count closes.
    void CloseImmediately(std::string action) override {
        closes.push_back(action);
        stack->DialogClosed(plat::Ref<IDialog>(this));
    }
};
// Adds no behaviour; it is a separate type so that the by-type lookups and clearings have
// something to tell apart from a plain FakeDialog.
class OtherFakeDialog : public FakeDialog {
    using FakeDialog::FakeDialog;
};

// A proxy whose instance is a fake: it compares equal to it.
class FakeProxy : public DialogProxy {
  public:
    explicit FakeProxy(plat::Ref<FakeDialog> dialog) : dialog(std::move(dialog)) {}
    // Names the fake as the dialog behind the proxy. The lookup test expects the comparison to
    // hold from both sides, proxy to fake and fake to proxy.
    plat::Ref<IDialog> DialogBase() const override { return plat::Ref<IDialog>(dialog); }
    plat::Ref<FakeDialog> dialog;
    plat::Ref<plat::Promise<>> LoadDialog(bool a) override { return dialog->LoadDialog(a); }
    DialogState State() const override { return dialog->State(); }
    bool ShowResources() const override { return false; }
    std::string DialogButtonIcon() const override { return {}; }
    std::string Title() override { return dialog->Title(); }
    void SetTitle(std::string) override {}
    DialogOptions& Options() override { return dialog->Options(); }
    void SetOptions(DialogOptions) override {}
    // Show, Hide and Close resolve at once without reaching the fake or the stack. A test that
    // wants the stack to change through a proxy has to use CloseImmediately, which is passed on.
    plat::Ref<plat::Promise<>> Show(bool) override { return plat::ResolvedPromise(); }
    plat::Ref<plat::Promise<>> Hide(bool) override { return plat::ResolvedPromise(); }
    void Open() override {}
    plat::Ref<plat::Promise<>> Close(std::string) override { return plat::ResolvedPromise(); }
    void CloseImmediately(std::string action) override { dialog->CloseImmediately(action); }
    bool DestroyOnClose() const override { return false; }
    int Layer() const override { return 0; }
    plat::Ref<plat::Canvas> Canvas() override { return {}; }
    plat::Ref<plat::CanvasGroup> CanvasGroup() override { return {}; }
    bool IsOpen() const override { return true; }
    void SetLayer(bool) override {}
    plat::Event<>& OnOpen() override { return dialog->OnOpen(); }
    plat::Event<>& OnClose() override { return dialog->OnClose(); }
    plat::Event<>& OnClosing() override { return dialog->OnClosing(); }
    plat::Ref<IBackgroundDimming> BackgroundDimming() override { return {}; }
    plat::Ref<plat::Button> CloseDialogButton() override { return {}; }
    DialogStateChange& OnStateChange() override { return dialog->OnStateChange(); }
};

class StackTest : public ::testing::Test {
  protected:
    StackTest() {
        stack->dialogCountSignal.Set(signal);
        signal->AddListener(this->owner.Get(), [this](int count, bool opened, plat::Ref<IDialog> dialog) {
            // One string holds the count, the direction and the title, for example "2 closed b". A
            // close of no dialog arrives with an empty reference, so the title is read only after
            // that is ruled out and "none" stands in for it.
            events.push_back(std::to_string(count) + (opened ? " opened " : " closed ") +
                             (dialog ? dialog->Title() : std::string("none")));
        });
        stack->DialogsChange().AddListener(owner.Get(), [this] { ++changes; });
    }
    plat::Ref<FakeDialog> Make(const char* name) { return plat::New<FakeDialog>(name, stack.Get()); }
    // Titles from the bottom of the stack to the top, so the last name is the dialog on top.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (auto& dialog : stack->Dialogs()) names.push_back(dialog->Title());
        return names;
    }

    plat::Ref<plat::Object> owner = plat::New<plat::Object>();
    plat::Ref<DialogCountSignal> signal = plat::New<DialogCountSignal>();
    plat::Ref<DialogStack> stack = plat::New<DialogStack>();
    std::vector<std::string> events;
    int changes = 0;
};

// Nine calls make seven signals: the repeated open of b and the open of none are silent. Reopening
// a moves it instead of adding it, so the count stays at 3, and the order b, c, a becomes c, a
// once b closes.
TEST_F(StackTest, OpeningMovesToTheTopOnceAndEveryChangeIsSignalledOnce) {
    auto a = Make("a"), b = Make("b"), c = Make("c");
    stack->DialogOpened(plat::Ref<IDialog>(a));
    stack->DialogOpened(plat::Ref<IDialog>(b));
    stack->DialogOpened(plat::Ref<IDialog>(b));  // already on top: nothing
    stack->DialogOpened(plat::Ref<IDialog>(c));
    stack->DialogOpened(plat::Ref<IDialog>(a));  // from the bottom to the top
    stack->DialogOpened({});                     // none opens nothing
    stack->DialogClosed({});                     // but a close of none is still reported
    stack->DialogClosed(plat::Ref<IDialog>(b));
    stack->DialogClosed(plat::Ref<IDialog>(b));  // not in the stack: signalled with the unchanged count
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(events, (std::vector<std::string>{"1 opened a", "2 opened b", "3 opened c", "3 opened a", "3 closed none",
                                                "2 closed b", "2 closed b"}));
    EXPECT_EQ(changes, 7);
    // With no dialog open there is no top either, and an open of none must still not be taken for
    // a dialog and counted.
    auto empty = plat::New<DialogStack>();
    empty->DialogOpened({});
    EXPECT_EQ(empty->DialogCount(), 0);
}

TEST_F(StackTest, LookupsCompareByTheDialogSoAProxyFindsItsInstance) {
    auto a = Make("a"), b = Make("b"), loose = Make("loose");
    auto proxyOfB = plat::New<FakeProxy>(b);
    EXPECT_FALSE(stack->Top());
    EXPECT_FALSE(stack->IsAnyDialogOpen());
    EXPECT_FALSE(stack->IsOnlyOne(a.Get()));
    stack->DialogOpened(plat::Ref<IDialog>(a));
    EXPECT_TRUE(stack->IsOnlyOne(a.Get()));
    stack->DialogOpened(plat::Ref<IDialog>(proxyOfB));  // the proxy stands for b
    EXPECT_TRUE(stack->IsOpen(b.Get()));
    EXPECT_TRUE(stack->Top()->Equals(b.Get()));
    EXPECT_TRUE(b->Equals(proxyOfB.Get()));
    EXPECT_FALSE(stack->IsOnlyOne(b.Get()));
    // The stack holds a and the proxy. Leaving out b through its proxy gives 1, while leaving out
    // a dialog that is not there takes nothing away and gives 2.
    EXPECT_EQ(stack->DialogCountExcludingThis(proxyOfB.Get()), 1);
    EXPECT_EQ(stack->DialogCountExcludingThis(loose.Get()), 2);
    EXPECT_TRUE(stack->GetPreviousOf(b.Get())->Equals(a.Get()));
    EXPECT_FALSE(stack->GetPreviousOf(a.Get()));      // the bottom
    EXPECT_FALSE(stack->GetPreviousOf(loose.Get()));  // not in the stack
    EXPECT_FALSE(stack->GetPreviousOf(nullptr));
    stack->DialogOpened(plat::Ref<IDialog>(b));  // b itself is already the top through its proxy
    EXPECT_EQ(stack->DialogCount(), 2);
    EXPECT_TRUE(stack->IsOpen<FakeDialog>());
    EXPECT_FALSE(stack->IsOpen<OtherFakeDialog>());
    // The stack keeps the object it was first given: opening b while its proxy was on top did not
    // replace the proxy, so a lookup by the proxy's type still succeeds.
    EXPECT_TRUE(stack->IsOpen<FakeProxy>());
}

TEST_F(StackTest, ClearingClosesAtOnceWithClearStackTopFirstOrByType) {
    auto a = Make("a"), c = Make("c");
    auto b = plat::New<OtherFakeDialog>("b", stack.Get());
    auto d = plat::New<OtherFakeDialog>("d", stack.Get());
    for (auto& dialog : std::vector<plat::Ref<IDialog>>{plat::Ref<IDialog>(a), plat::Ref<IDialog>(b),
                                                        plat::Ref<IDialog>(c), plat::Ref<IDialog>(d)})
        stack->DialogOpened(dialog);
    // From a, b, c, d this closes b and d and leaves the other two in their order.
    stack->ClearAllOfType<OtherFakeDialog>();
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(b->closes, (std::vector<std::string>{"ClearStack"}));
    stack->DialogOpened(plat::Ref<IDialog>(b));
    // b was reopened above a and c, so the stack is a, c, b; the two plain fakes go and b stays.
    stack->ClearAllOfNotType<OtherFakeDialog>();
    EXPECT_EQ(Order(), (std::vector<std::string>{"b"}));
    stack->DialogOpened(plat::Ref<IDialog>(a));
    stack->DialogOpened(plat::Ref<IDialog>(c));
    // On b, a, c this closes what lies above a and leaves a itself open.
    stack->ClearAfter(a.Get());
    EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a"}));
    stack->ClearAfter(c.Get());  // not in the stack: everything goes
    EXPECT_EQ(stack->DialogCount(), 0);
    stack->DialogOpened(plat::Ref<IDialog>(a));
    stack->DialogOpened(plat::Ref<IDialog>(c));
    events.clear();
    stack->Clear();
    // The counts show the order: c, on top, goes first and leaves 1, then a leaves 0. The log was
    // emptied just before, since the earlier steps wrote to it too.
    EXPECT_EQ(events, (std::vector<std::string>{"1 closed c", "0 closed a"}));
    // The three closes of a come from ClearAllOfNotType, from ClearAfter with a dialog that was
    // not open, and from Clear.
    EXPECT_EQ(a->closes.size(), 3u);
}

// A close that closes another dialog too: the copy skips what is gone, so nothing closes twice.
TEST_F(StackTest, AClearingSkipsDialogsThatAnEarlierCloseTookAlong) {
    auto a = Make("a"), b = Make("b");
    stack->DialogOpened(plat::Ref<IDialog>(a));
    stack->DialogOpened(plat::Ref<IDialog>(b));
    a->OnClose().AddListener(owner.Get(), [] {});
    signal->AddListener(owner.Get(), [&](int, bool opened, plat::Ref<IDialog> dialog) {
        // Runs while the clearing is still busy with a. Closing b signals again from inside this
        // listener, but that signal carries b and not a, so it goes no deeper.
        if (!opened && dialog->Equals(a.Get()) && stack->IsOpen(b.Get())) b->CloseImmediately("taken along");
    });
    stack->ClearAllOfType<FakeDialog>();
    EXPECT_EQ(a->closes, (std::vector<std::string>{"ClearStack"}));
    // b was in the clearing's copy as well; without the skip a "ClearStack" would follow "taken
    // along".
    EXPECT_EQ(b->closes, (std::vector<std::string>{"taken along"}));
}

}  // namespace
}  // namespace Harrowdel::testing
