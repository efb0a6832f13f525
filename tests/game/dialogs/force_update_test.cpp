// The update gate: what the update ping's answer, a resume and a newer player record each lead to, and the dialog
// that informs (closable) or blocks (nothing closes it), with its store button.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "framework/backend/platform/integration.h"
#include "framework/core/coroutine_starter.h"
#include "game/app/update/force_update_controller.h"
#include "game/data/game_settings.h"

namespace Harrowdel::testing {
namespace {

using kestrel::network::UpdateResponse;

// Answers each update ping with a promise the test settles.
struct PingRecorder : plat::Object, kestrel::network::IUpdaterService {
    std::vector<bool> rechecks;
    // Holds every promise handed out, so its size counts the requests and `back()` is the ping a
    // test settles next.
    std::vector<plat::Ref<plat::Promise<UpdateResponse>>> pings;
    // Both lists grow by one per call, so the same index in each describes the same ping. The
    // returned promise stays pending until the test resolves or fails it.
    plat::Ref<plat::Promise<UpdateResponse>> CheckUpdate(bool forceRecheck) override {
        rechecks.push_back(forceRecheck);
        pings.push_back(plat::MakePromise<UpdateResponse>());
        return pings.back();
    }
    // The unexpected call is reported as a failure, yet a promise still comes back, so the caller
    // has an object to wait on instead of an empty reference.
    plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> GetServerTime(bool) override {
        ADD_FAILURE() << "the gate asks for the update answer only";
        return plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
    }
    void ForceTimeout(bool) override {}
};

// A resume mark that the first HandleResume after a resume takes.
struct ResumeMark : plat::Object, IAppResumeController {
    bool unhandled = false;
    int asked = 0;
    void Resume(bool) override { unhandled = true; }
    // Counts the question even when there is no mark to take, so a zero in `asked` proves that the
    // controller never consulted it.
    bool HandleResume() override {
        ++asked;
        return std::exchange(unhandled, false);
    }
};

// "blocked" sets the flag given to the constructor and "update" the one given to the setter, never
// both. "ok" leaves both false.
UpdateResponse Answer(const std::string& status) {
    UpdateResponse response(status == "blocked");
    response.SetUpdateAvailable(status == "update");
    return response;
}

class ForceUpdateTest : public DialogFixture {
  protected:
    // Sets the controller's dependencies by hand, without the injection context. `pings` and
    // `resume` already exist here because their member initialisers run before this body, while
    // `starter` has to be created before it is handed over.
    ForceUpdateTest() {
        starter = plat::GameObject::Create("Root")->AddComponent<kestrel::context::CoroutineStarter>();
        controller = plat::New<ForceUpdateController>();
        controller->updaterService.Set(plat::Ref<kestrel::network::IUpdaterService>(pings));
        controller->appResumeController.Set(plat::Ref<IAppResumeController>(resume));
        controller->forceUpdateDialog.Set(Get<IForceUpdateDialog>());
        controller->coroutineStarter.Set(plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
        // The opener is shared by the whole process and captures this fixture, so links end up in
        // `opened` instead of leaving the test.
        kestrel::UrlOpener::SetOpener([this](const std::string& link) {
            opened.push_back(link);
            return true;
        });
    }
    // Without this reset the opener would keep a pointer to a destroyed fixture, and the next link
    // opened in the process would write through it.
    ~ForceUpdateTest() override { kestrel::UrlOpener::SetOpener({}); }

    // The result can be empty, which `DialogOpen` checks for. `CloseButtonShown` doesn't, so call
    // that one only once a dialog has been opened.
    plat::Ref<ForceUpdateDialog> Dialog() {
        return plat::Cast<ForceUpdateDialogProxy>(Get<IForceUpdateDialog>())->Instance();
    }
    // Asks both the dialog's own object and the stack, so a dialog that is active but off the
    // stack, or the reverse, doesn't count as open.
    bool DialogOpen() {
        auto dialog = Dialog();
        return dialog && dialog->GameObject().ActiveInHierarchy() && Stack()->IsAnyDialogOpen();
    }
    bool CloseButtonShown() {
        auto close = Dialog()->CloseDialogButton();
        return close && close->GameObject().ActiveInHierarchy();
    }

    plat::Ref<PingRecorder> pings = plat::New<PingRecorder>();
    plat::Ref<ResumeMark> resume = plat::New<ResumeMark>();
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<ForceUpdateController> controller;
    std::vector<std::string> opened;
};

TEST_F(ForceUpdateTest, ThePingsAnswerDecidesBetweenGoingOnInformingAndBlocking) {
    struct Case {
        const char* status;
        bool dialog;
        bool resolvesBeforeClose;
    };
    for (const Case& c : {Case{"ok", false, true}, Case{"update", true, false}, Case{"blocked", true, false}}) {
        SCOPED_TRACE(c.status);
        // The gate promise is what the caller waits on. Below it must settle by itself for "ok",
        // after closing for "update", and not at all for "blocked".
        auto gate = controller->Check(true, false);
        ASSERT_EQ(pings->pings.size(), 1u);
        EXPECT_FALSE(pings->rechecks.back());  // the splash reuses the answer of its login
        EXPECT_EQ(resume->asked, 0);           // a forced check leaves the resume mark alone
        pings->pings.back()->Resolve(Answer(c.status));
        Frames(4);
        EXPECT_EQ(DialogOpen(), c.dialog);
        EXPECT_EQ(!gate->IsPending(), c.resolvesBeforeClose);
        if (gate->IsResolved()) EXPECT_FALSE(std::get<0>(gate->Result()));
        if (DialogOpen()) {
            // Informing: the close button shows and the back key closes; then the caller goes on. Blocking: no close
            // button, and neither the back key nor a tap on the dim does anything.
            bool informs = std::string(c.status) == "update";
            EXPECT_EQ(Dialog()->OpenMode,
                      informs ? ForceUpdateDialogMode::UpdateAvailable : ForceUpdateDialogMode::ForceUpdate);
            EXPECT_EQ(CloseButtonShown(), informs);
            EXPECT_TRUE(Shows(context->lang->Get("ForceUpdateDesc")));
            // The tap and the back key are each followed by thirty frames, enough for a close to
            // play out, and the result is read after both.
            dimming->Tap();
            Frames(30);
            Escape();
            Frames(30);
            EXPECT_EQ(DialogOpen(), !informs);
            EXPECT_EQ(gate->IsPending(), !informs);
            if (gate->IsResolved()) EXPECT_FALSE(std::get<0>(gate->Result()));
            // The player can't close the blocking dialog, so the test removes it from the stack,
            // or it would still be up afterwards.
            if (!informs) Stack()->Clear();
            Frames(4);
        }
        // Keeps the check for exactly one ping true in each round. `rechecks` may go on growing
        // because only its last entry is read.
        pings->pings.clear();
    }
}

TEST_F(ForceUpdateTest, TheStoreButtonOpensTheEditionsStorePageAndTheBlockingDialogStays) {
    auto gate = controller->Check(true, false);
    pings->pings.back()->Resolve(Answer("blocked"));
    Frames(4);
    ASSERT_TRUE(DialogOpen());
    TapText(context->lang->Get("ForceUpdateButton"));
    // The second tap shows that the button keeps working: the same link must be recorded twice,
    // once per tap.
    TapText(context->lang->Get("ForceUpdateButton"));
    Frames(30);
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.harrowdel.cn",
                                                "market://details?id=com.harrowdel.cn"}));
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(gate->IsPending());
}

TEST_F(ForceUpdateTest, AMetaStartUpChecksOnlyOnceAfterEachResumeWithAFreshPing) {
    auto quiet = controller->Check(false, true);  // no resume since start-up
    // Without a resume mark the promise comes back already settled, so no frame has to pass before
    // this check.
    EXPECT_TRUE(quiet->IsResolved());
    EXPECT_TRUE(pings->pings.empty());

    resume->Resume(false);
    auto afterResume = controller->Check(false, true);
    ASSERT_EQ(pings->pings.size(), 1u);
    EXPECT_TRUE(pings->rechecks.back());
    // The first ping is still unanswered here. The second check doesn't join that wait but returns
    // settled at once, since the first one took the mark.
    auto again = controller->Check(false, true);  // the resume has been handled
    EXPECT_TRUE(again->IsResolved());
    EXPECT_EQ(pings->pings.size(), 1u);
    pings->pings.back()->Resolve(Answer("ok"));
    EXPECT_TRUE(afterResume->IsResolved());
}

TEST_F(ForceUpdateTest, AFailedPingIsAskedAgainFreshAfterAGrowingPauseInsteadOfHoldingTheCaller) {
    auto gate = controller->Check(true, false);
    pings->pings.back()->ReportFail(plat::Error(std::runtime_error("no connection")));
    Frames(30);  // half a second
    EXPECT_EQ(pings->pings.size(), 1u);
    // Seventy frames have now passed, about 1.17 seconds at sixty a second, so the first pause
    // ends somewhere after half a second and before that.
    Frames(40);
    ASSERT_EQ(pings->pings.size(), 2u);
    EXPECT_TRUE(pings->rechecks.back());
    pings->pings.back()->ReportFail(plat::Error(std::runtime_error("no connection")));
    // The same seventy frames that were enough for the first retry must not be enough now, which
    // proves that the pause grew. With the sixty below it makes about 2.17 seconds, just past the
    // two.
    Frames(70);  // the second pause is two seconds
    EXPECT_EQ(pings->pings.size(), 2u);
    Frames(60);
    ASSERT_EQ(pings->pings.size(), 3u);
    pings->pings.back()->Resolve(Answer("ok"));
    // This is the promise of the very first call: the retries run behind it, and the caller sees
    // neither of the two failures.
    EXPECT_TRUE(gate->IsResolved());
    EXPECT_FALSE(DialogOpen());
}

TEST_F(ForceUpdateTest, APlayerRecordFromANewerClientBlocksUnderTheDialog) {
    const AppVersion app = GameSettings::Version();
    struct Case {
        AppVersion record;
        bool blocks;
    };
    AppVersion newerBuild = app;
    // Only the build number differs from the running version, one higher, which is already enough
    // to block.
    newerBuild.build += 1;
    AppVersion withRevision = app;
    withRevision.revision = 0;  // an absent part is -1, so any revision is newer
    AppVersion older = GameSettings::MinimumSupportedVersion();
    // The two passing versions come first, the app's own and the minimum supported one, so an
    // equal record must not count as newer.
    for (const Case& c : {Case{app, false}, Case{older, false}, Case{newerBuild, true}, Case{withRevision, true}}) {
        SCOPED_TRACE(c.record.ToString());
        auto gate = controller->CheckRecord(c.record);
        Frames(4);
        EXPECT_EQ(gate->IsPending(), c.blocks);
        EXPECT_EQ(DialogOpen(), c.blocks);
        // The record is judged by comparing versions alone; no request goes out, whether it blocks
        // or not.
        EXPECT_TRUE(pings->pings.empty());
        if (c.blocks) {
            EXPECT_EQ(Dialog()->OpenMode, ForceUpdateDialogMode::ForceUpdate);
            EXPECT_FALSE(CloseButtonShown());
            // The next case expects its own dialog state, so a blocking dialog must not be left on
            // the stack.
            Stack()->Clear();
            Frames(4);
        }
    }
}

TEST_F(ForceUpdateTest, TheBindingGivesTheSceneOneControllerOverItsDialog) {
    // The bound controller gets its services by injection, so both have to be bound before it is
    // first requested.
    context->Injection().Bind<kestrel::network::IUpdaterService>().ToValue(
        plat::Ref<kestrel::network::IUpdaterService>(pings));
    context->Injection().Bind<kestrel::context::IRootCoroutineStarter>().ToValue(
        plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
    auto bound = Get<IForceUpdateController>();
    ASSERT_TRUE(bound);
    // Compares addresses: two requests must give the same object, or each caller would hold a gate
    // with state of its own.
    EXPECT_EQ(bound.Get(), Get<IForceUpdateController>().Get());
    auto gate = bound->Check(true, false);
    pings->pings.back()->Resolve(Answer("blocked"));
    Frames(4);
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(gate->IsPending());
}

}  // namespace
}  // namespace Harrowdel::testing
