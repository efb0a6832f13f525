// Dialogs as the game runs them: opened through their proxies from templates, stacked, closed by their buttons, by
// Escape and by a tap on the dim, each answering its opener once.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "framework/backend/analytics/analytics.h"
#include "framework/engine/loading_overlay.h"
#include "game/dialogs/dialog_button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel::testing {
namespace {

class DialogFlowTest : public DialogFixture {
  protected:
    plat::Ref<ProbeDialog> Probe() { return plat::Cast<ProbeProxy>(Get<IProbeDialog>())->Instance(); }
    plat::Ref<StackedProbeDialog> Stacked() {
        return plat::Cast<StackedProbeProxy>(Get<IStackedProbeDialog>())->Instance();
    }
    static ProbeMediator& MediatorOf(ProbeDialog& dialog) { return *dialog.GameObject().GetComponent<ProbeMediator>(); }
    static StackedProbeMediator& MediatorOf(StackedProbeDialog& dialog) {
        return *dialog.GameObject().GetComponent<StackedProbeMediator>();
    }
    bool TouchBlocked() { return context->toucher->Block(); }
    // The answer of a close, or "" while it is pending.
    static std::string Answer(const CloseActionPromise& promise) {
        return promise->IsResolved() ? std::get<0>(promise->Result()) : std::string();
    }
    // A point on the dim, outside every dialog's content.
    glm::vec2 OnTheDim() const { return {12, 12}; }
};

TEST_F(DialogFlowTest, OpensThroughItsProxyFromTheTemplateAndEscapeClosesItWithOk) {
    auto proxy = Get<IProbeDialog>();
    EXPECT_EQ(proxy, Get<IProbeDialog>());  // one proxy per context
    EXPECT_FALSE(proxy->IsOpen());
    auto answer = proxy->DirectOpen("ExitGameText");
    Frames(3);
    auto probe = Probe();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->GameObject().Transform().Parent(), &context->overlay->OverlayTransform());
    EXPECT_EQ(probe->State(), DialogState::Open);
    EXPECT_TRUE(Shows(context->lang->Get("ExitGameTitle")));
    EXPECT_EQ(probe->Title(), context->lang->Get("ExitGameTitle"));
    EXPECT_EQ(probe->body->Content(), context->lang->Get("ExitGameText"));
    EXPECT_EQ(probe->BottomButtonText(), context->lang->Get("Ok"));
    EXPECT_TRUE(Stack()->IsOnlyOne(proxy.Peek()));
    EXPECT_TRUE(Stack()->Top()->Equals(probe.Get()));
    EXPECT_TRUE(dimming->IsVisible());
    EXPECT_TRUE(TouchBlocked());
    EXPECT_EQ(MediatorOf(*probe).preOpens, std::vector<bool>{false});
    EXPECT_EQ(MediatorOf(*probe).opens, 1);
    Screenshot(std::filesystem::temp_directory_path() / "harrowdel-dialog-open.png");

    Escape();
    EXPECT_EQ(Answer(answer), "OK");
    EXPECT_EQ(MediatorOf(*probe).doCloses, 1);
    EXPECT_FALSE(Stack()->IsAnyDialogOpen());
    EXPECT_FALSE(probe->GameObject().ActiveSelf());
    EXPECT_FALSE(dimming->IsVisible());
    EXPECT_FALSE(TouchBlocked());
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 0);
}

TEST_F(DialogFlowTest, TheCloseAndBottomButtonsAnswerAndAClosedDialogAnswersNoMore) {
    auto proxy = Get<IProbeDialog>();
    int onClose = 0;
    auto answer = proxy->DirectOpen("ExitGameText");
    Frames(3);
    Probe()->Options().OnClose = [&] { ++onClose; };
    TapText(context->lang->Get("Ok"));  // the bottom button answers like a prompt's first choice
    EXPECT_EQ(Answer(answer), "0");
    EXPECT_EQ(onClose, 1);
    auto again = Probe()->Close("late");  // closed: nothing to do
    EXPECT_TRUE(again->IsResolved());
    EXPECT_EQ(MediatorOf(*Probe()).doCloses, 1);

    // Opened again, the options are fresh and the close button closes with OK.
    answer = proxy->DirectOpen("ExitGameText");
    Frames(3);
    EXPECT_FALSE(Probe()->Options().OnClose);
    auto close = Probe()->CloseDialogButton();
    ASSERT_TRUE(close);
    auto found = host->Ui().Find("Close");
    ASSERT_FILLED(found);
    Tap(found->screenCentre);
    EXPECT_EQ(Answer(answer), "OK");
    EXPECT_EQ(onClose, 1);
}

// However fast the player taps: while the hide runs, another close, the close button and back change nothing.
TEST_F(DialogFlowTest, ACloseUnderWayIgnoresEveryFurtherCloseAndAnswersOnce) {
    auto proxy = Get<IProbeDialog>();
    auto answer = proxy->DirectOpen("ExitGameText");
    Frames(3);
    auto probe = Probe();
    int onClose = 0;
    probe->Options().OnClose = [&] { ++onClose; };
    probe->slowHide = plat::MakePromise<>();
    auto bottom = host->Ui().Find(context->lang->Get("Ok"));
    ASSERT_FILLED(bottom);
    Tap(bottom->screenCentre);  // "0", hiding
    EXPECT_EQ(probe->State(), DialogState::Closing);
    auto closing = probe->Close("1");
    Tap(bottom->screenCentre);
    Escape();
    Tap(OnTheDim());
    EXPECT_TRUE(answer->IsPending());
    EXPECT_TRUE(closing->IsPending());
    probe->slowHide->Resolve();
    EXPECT_EQ(Answer(answer), "0");
    EXPECT_TRUE(closing->IsResolved());
    EXPECT_EQ(onClose, 1);
    EXPECT_EQ(MediatorOf(*probe).doCloses, 1);
    Frames(2);
    EXPECT_EQ(MediatorOf(*probe).doCloses, 1);
    EXPECT_FALSE(Stack()->IsAnyDialogOpen());
}

// Callers asking while the template still loads share one instance and one set-up, which is done before either
// hears; asking again once it is loaded sets the same instance up again at once.
TEST_F(DialogFlowTest, LoadsWhileTheTemplateArrivesShareOneInstanceAndOneSetUp) {
    // The template's handle arrives late, as from a bundle still on its way.
    using Handle = DialogHandlePromise<StackedProbeDialog>;
    auto handle = std::get<0>(context->Injection().GetInstance<Handle>()->Result());
    auto late = plat::MakePromise<std::shared_ptr<kestrel::io::PrefabHandle<StackedProbeDialog>>>();
    context->Injection().Bind<Handle>().ToValue(late);
    context->Injection().Bind<IStackedProbeDialog>().To<StackedProbeProxy>().ToSingleton();
    auto proxy = Get<IStackedProbeDialog>();
    auto first = proxy->LoadDialog(true);
    auto second = proxy->LoadDialog(true);
    int injectedWhenHeard = -1;
    first->Then(context.Get(), [&] { injectedWhenHeard = Stacked()->injections; });
    late->Resolve(handle);
    for (int i = 0; i < 60 && second->IsPending(); ++i) Frames(1);
    ASSERT_TRUE(first->IsResolved());
    ASSERT_TRUE(second->IsResolved());
    plat::Ref<StackedProbeDialog> instance = Stacked();
    EXPECT_EQ(instance->injections, 1);
    EXPECT_EQ(injectedWhenHeard, 1);
    EXPECT_TRUE(proxy->LoadDialog(true)->IsResolved());
    EXPECT_EQ(Stacked().Peek(), instance.Peek());
    EXPECT_EQ(instance->injections, 2);
}

// A dialog belongs to the scene it is shown over, whatever scope is current when its template arrives: one made
// while the previous scene was still current went when that scene ended, and left the overlay holding it.
TEST_F(DialogFlowTest, ADialogLoadedWhileAnEndingSceneIsCurrentStaysWithTheSceneItIsShownOver) {
    auto proxy = Get<IProbeDialog>();
    auto ending = std::make_unique<plat::Scope>("ending");
    {
        plat::Scope::Use use(*ending);
        proxy->LoadDialog(false);
    }
    ending.reset();
    auto probe = Probe();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->GameObject().Transform().Parent(), &context->overlay->OverlayTransform());
    auto answer = proxy->DirectOpen("ExitGameText");
    Frames(3);
    Escape();
    EXPECT_EQ(Answer(answer), "OK");
}

TEST_F(DialogFlowTest, ATapOnTheDimIsABackPressUnlessTheBackActionIsHeld) {
    auto answer = Get<IProbeDialog>()->DirectOpen("ExitGameText");
    Frames(3);
    BackgroundDimming::SetBlockBackAction(1);
    Tap(OnTheDim());
    EXPECT_TRUE(answer->IsPending());
    BackgroundDimming::SetBlockBackAction(-3);
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 0);
    Tap(OnTheDim());
    EXPECT_EQ(Answer(answer), "OK");
}

// A dialog that uses the scene's masked transition is laid out while the mask covers the screen; the dim follows
// the cover, and the mask opens once the dialog has arrived. A show cut short opens it too.
TEST_F(DialogFlowTest, AMaskedShowWaitsForTheCoverAndOpensTheMaskOnceItHasArrivedOrIsCutShort) {
    auto proxy = Get<IProbeDialog>();
    ASSERT_EQ(Get<IMaskedTransition>().Peek(), transition.Peek());  // found although inactive
    proxy->LoadDialog(false);
    auto probe = Probe();
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->GetMaskedTransition());  // the probe's settings do not ask for it
    probe->SetMaskedTransition(Get<IMaskedTransition>());
    ASSERT_EQ(probe->GetMaskedTransition(), transition);

    auto answer = proxy->DirectOpen("ExitGameText");
    Frames(2);
    EXPECT_FALSE(transition->IsOpen());
    EXPECT_TRUE(transition->GameObject().ActiveSelf());
    EXPECT_EQ(probe->State(), DialogState::Opening);
    EXPECT_FALSE(dimming->IsVisible());
    Frames(20);
    EXPECT_EQ(probe->State(), DialogState::Open);
    EXPECT_TRUE(dimming->IsVisible());
    EXPECT_TRUE(transition->IsOpen());
    Frames(20);
    EXPECT_FALSE(transition->GameObject().ActiveSelf());
    Escape();
    EXPECT_EQ(Answer(answer), "OK");

    proxy->DirectOpen("ExitGameText");
    Frames(2);
    ASSERT_FALSE(transition->IsOpen());
    Stack()->Clear();
    EXPECT_TRUE(transition->IsOpen());
    Frames(40);
    EXPECT_FALSE(transition->GameObject().ActiveSelf());
}

// The show's watchdog reports a step that took more than 3 seconds, measured from the end of the step before, and
// lets the show go on; a shorter step is not reported.
TEST_F(DialogFlowTest, AShowStepOfMoreThanThreeSecondsIsReportedByNameAndTheShowGoesOn) {
    auto proxy = Get<IProbeDialog>();
    proxy->LoadDialog(false);
    auto probe = Probe();
    ASSERT_TRUE(probe);
    auto analytics =
        plat::New<kestrel::analytics::Analytics>(plat::MakePromise<plat::Ref<kestrel::analytics::IAnalyticsFlags>>());
    std::vector<std::string> reports;
    auto owner = plat::New<plat::Object>();
    analytics->OnEvent().AddListener(owner.Get(), [&](const plat::Ref<kestrel::analytics::IEvent>& event) {
        std::string line = event->Id();
        for (const auto& param : event->Data())
            if (auto* text = std::get_if<std::string>(&param.value)) line += " " + *text;
        reports.push_back(line);
    });
    const std::string name = probe->GameObject().Name();
    struct Case {
        double held;
        std::vector<std::string> expected;
    };
    const Case cases[] = {{2.8, {}}, {3.2, {"ErrorEvent Error Dialog, (LONG)(" + name + ")PreOpen"}}};
    for (const Case& c : cases) {
        reports.clear();
        auto hold = plat::MakePromise<>();
        ProbeMediator::holdNextPreOpen = hold;
        auto answer = proxy->DirectOpen("ExitGameText");
        Frames(3);
        ASSERT_EQ(probe->State(), DialogState::Opening);
        // Each opening injects the dialog anew.
        probe->Analytics.Set(plat::Ref<kestrel::analytics::IAnalytics>(analytics));
        host->AdvanceClock(c.held);
        Frames(1);
        hold->Resolve();
        Frames(30);
        EXPECT_EQ(probe->State(), DialogState::Open) << c.held;
        EXPECT_EQ(reports, c.expected) << c.held;
        Escape();
        EXPECT_EQ(Answer(answer), "OK");
    }
}

// A show whose preparation fails closes the dialog, tells its opener why, and leaves nothing held.
TEST_F(DialogFlowTest, AFailedPreparationClosesTheDialogWithTheReasonAsItsAnswer) {
    auto proxy = Get<IProbeDialog>();
    auto hold = plat::MakePromise<>();
    ProbeMediator::holdNextPreOpen = hold;
    auto answer = proxy->DirectOpen("ExitGameText");
    Frames(3);
    auto probe = Probe();
    ASSERT_TRUE(probe);
    ASSERT_EQ(probe->State(), DialogState::Opening);
    hold->ReportFail(plat::Error(std::runtime_error("no rewards to show")));
    Frames(30);
    EXPECT_EQ(Answer(answer), "Failed Opening a dialog " + probe->Name() + " because no rewards to show");
    EXPECT_EQ(probe->State(), DialogState::Closed);
    EXPECT_FALSE(Stack()->IsAnyDialogOpen());
    EXPECT_FALSE(dimming->IsVisible());
    EXPECT_FALSE(TouchBlocked());
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 0);

    // The next opening shows as usual.
    answer = proxy->DirectOpen("ExitGameText");
    Frames(30);
    EXPECT_EQ(probe->State(), DialogState::Open);
    Escape();
    EXPECT_EQ(Answer(answer), "OK");
}

// The dialog button shows the top dialog's icon while it has one, and a tap on it closes that dialog.
TEST_F(DialogFlowTest, TheDialogButtonShowsTheTopDialogsIconAndClosesIt) {
    auto object = plat::GameObject::CreateUi("DialogButton");
    object->SetActive(false);
    auto button = object->AddComponent<DialogButton>();
    button->DialogStack.Set(Stack());
    button->DialogCount.Set(Get<DialogCountSignal>());
    button->canvasGroup = object->AddComponent<plat::CanvasGroup>();
    button->button = object->AddComponent<plat::Button>();
    button->icon = object->AddComponent<plat::Image>();
    object->SetActive(true);
    Frames(1);
    EXPECT_EQ(button->canvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(button->button->Interactable());

    auto proxy = Get<IProbeDialog>();
    proxy->LoadDialog(false);
    Probe()->settings.dialogButtonIcon = "ui/button_primary";
    auto answer = proxy->DirectOpen("ExitGameText");
    Frames(3);
    ASSERT_TRUE(button->ActiveDialog());
    EXPECT_TRUE(button->ActiveDialog()->Equals(Probe().Get()));
    EXPECT_EQ(button->canvasGroup->Alpha(), 1.0f);
    EXPECT_TRUE(button->button->Interactable());
    EXPECT_NE(button->icon->Sprite(), nullptr);

    button->button->onClick.Dispatch();
    Frames(3);
    EXPECT_FALSE(answer->IsPending());
    EXPECT_FALSE(Stack()->IsAnyDialogOpen());
    EXPECT_FALSE(button->ActiveDialog());
    EXPECT_EQ(button->canvasGroup->Alpha(), 0.0f);
}

// While the show runs the back action is held and the back button waits; a clearing cut it short and gives both
// blocks back.
TEST_F(DialogFlowTest, AShowCutShortByAClearingReleasesTheTouchAndBackBlocks) {
    auto proxy = Get<IProbeDialog>();
    auto gate = plat::MakePromise<>();
    ProbeMediator::holdNextPreOpen = gate;
    auto answer = proxy->DirectOpen("ExitGameText");
    Frames(3);
    EXPECT_EQ(Probe()->State(), DialogState::Opening);
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 1);
    EXPECT_TRUE(TouchBlocked());
    Escape();
    Tap(OnTheDim());
    EXPECT_TRUE(answer->IsPending());

    Stack()->Clear();
    EXPECT_EQ(Answer(answer), "ClearStack");
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 0);
    EXPECT_FALSE(TouchBlocked());
    EXPECT_FALSE(dimming->IsVisible());
    gate->Resolve();  // a preparation that ends late opens nothing
    Frames(2);
    EXPECT_FALSE(Stack()->IsAnyDialogOpen());
    EXPECT_EQ(MediatorOf(*Probe()).opens, 0);

    // The next opening shows as usual.
    answer = proxy->DirectOpen("ExitGameText");
    Frames(3);
    EXPECT_EQ(Probe()->State(), DialogState::Open);
    Escape();
    EXPECT_EQ(Answer(answer), "OK");
}

TEST_F(DialogFlowTest, ADialogOverAnotherHidesItToTheStackAndTheCloseBringsItBack) {
    auto lower = Get<IStackedProbeDialog>()->DirectOpen("LanguagesTitle");
    Frames(3);
    auto stacked = Stacked();
    auto upper = Get<IProbeDialog>()->DirectOpen("ExitGameText");
    Frames(3);
    EXPECT_EQ(stacked->State(), DialogState::Closed);
    EXPECT_FALSE(stacked->GameObject().ActiveSelf());
    EXPECT_EQ(Stack()->DialogCount(), 2);
    EXPECT_TRUE(Stack()->GetPreviousOf(Probe().Get())->Equals(stacked.Get()));
    EXPECT_TRUE(TouchBlocked());

    TapText(context->lang->Get("Ok"));
    EXPECT_EQ(Answer(upper), "0");
    Frames(3);
    EXPECT_EQ(stacked->State(), DialogState::Open);
    EXPECT_TRUE(Stack()->IsOnlyOne(stacked.Get()));
    EXPECT_EQ(MediatorOf(*stacked).preOpens, (std::vector<bool>{false, true}));
    EXPECT_TRUE(dimming->IsVisible());
    EXPECT_TRUE(lower->IsPending());
    Escape();
    EXPECT_EQ(Answer(lower), "OK");
    EXPECT_FALSE(TouchBlocked());
}

TEST_F(DialogFlowTest, ADialogThatShowsStackedDialogsLeavesTheOneBelowInViewButNotInteractable) {
    auto lower = Get<IProbeDialog>()->DirectOpen("ExitGameText");
    Frames(3);
    auto probe = Probe();
    auto upper = Get<IStackedProbeDialog>()->DirectOpen("LanguagesTitle");
    Frames(3);
    EXPECT_EQ(probe->State(), DialogState::Open);
    EXPECT_TRUE(probe->GameObject().ActiveSelf());
    EXPECT_FALSE(probe->CanvasGroup()->Interactable());
    Screenshot(std::filesystem::temp_directory_path() / "harrowdel-dialog-stacked.png");

    Tap(OnTheDim());  // the top one answers
    EXPECT_EQ(Answer(upper), "OK");
    EXPECT_TRUE(lower->IsPending());
    EXPECT_TRUE(probe->CanvasGroup()->Interactable());
    EXPECT_EQ(MediatorOf(*probe).preOpens, std::vector<bool>{false});
    EXPECT_TRUE(dimming->IsVisible());
}

TEST_F(DialogFlowTest, ADialogDestroyedOnCloseIsLoadedAnewAndAStandaloneOpenNeedsAnEmptyStack) {
    auto proxy = Get<IStackedProbeDialog>();
    auto first = proxy->DirectOpen("LanguagesTitle");
    Frames(3);
    plat::Ref<StackedProbeDialog> firstInstance = Stacked();
    auto refused = Get<IProbeDialog>()->OpenStandalone("ExitGameText");
    ASSERT_TRUE(refused->IsFailed());
    EXPECT_NE(refused->Failure().What().find("Dialog stack is not empty. Unable to open standalone dialog"),
              std::string::npos);
    Escape();
    EXPECT_EQ(Answer(first), "OK");
    Frames(2);
    EXPECT_FALSE(Stacked());
    EXPECT_TRUE(proxy->Close("nothing loaded")->IsResolved());

    auto second = proxy->OpenStandalone("LanguagesTitle");
    Frames(3);
    ASSERT_TRUE(Stacked());
    EXPECT_NE(Stacked().Peek(), firstInstance.Peek());
    EXPECT_TRUE(Stack()->IsOpen(proxy.Peek()));
    Escape();
    EXPECT_EQ(Answer(second), "OK");
}

TEST_F(DialogFlowTest, ASignalOpensItsDialogThroughACommandThatReusesTheDialogUnderTheOverlay) {
    auto signal = Get<ProbeSignal>();
    EXPECT_EQ(context->Injection().GetInstance<ProbeSignal>(DeepLink::DiceBag), signal);
    ProbeCommand::made = 0;
    int closed = 0;
    signal->Dispatch(DialogOptions([&] { ++closed; }), "ExitGameText");
    Frames(3);
    EXPECT_EQ(ProbeCommand::made, 1);
    ASSERT_TRUE(Stack()->Top());
    auto* shown = dynamic_cast<ProbeDialog*>(const_cast<IDialog*>(Stack()->Top()->Identity()));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->bodyKey, "ExitGameText");
    EXPECT_EQ(shown->State(), DialogState::Open);
    Escape();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Stack()->IsAnyDialogOpen());

    signal->Open("LanguagesTitle");  // fresh options: no callback
    Frames(3);
    EXPECT_EQ(ProbeCommand::made, 2);
    EXPECT_TRUE(Stack()->Top()->Equals(shown));  // the same object, found under the overlay
    EXPECT_EQ(shown->bodyKey, "LanguagesTitle");
    Escape();
    EXPECT_EQ(closed, 1);
}

// The meta scene's menu behind a dialog: what the dialog's interactivity hands on to it.
struct RecordingMenuCanvas : plat::Object, IMetaUICanvas {
    std::vector<bool> interactable;
    void SetScrollPosToLeft() override {}
    void SetScrollPosToRight() override {}
    plat::Ref<plat::Promise<>> ScrollToPosition(float, plat::Ease) override { return plat::MakePromise<>(); }
    void SetInteractable(bool value) override { interactable.push_back(value); }
    bool Interactable() const override { return interactable.empty() || interactable.back(); }
    void SetOptionsInteractable(bool) override {}
    plat::Ref<IResourceContainer> ResourceContainerGroup() const override { return nullptr; }
};

TEST_F(DialogFlowTest, TheMetaMenuIsOffWhileADialogShowsAndBackOnceItIsOpenAndWhenItCloses) {
    // Without a meta menu in the context the dialog shows as before.
    auto first = Get<IProbeDialog>()->DirectOpen("ExitGameText");
    Frames(3);
    ASSERT_EQ(Probe()->State(), DialogState::Open);
    Escape();
    ASSERT_TRUE(first->IsResolved());

    // The menu is looked up on every change, so one bound later is found.
    auto menu = plat::New<RecordingMenuCanvas>();
    context->Injection().Bind<IMetaUICanvas>().ToValue(plat::Ref<IMetaUICanvas>(menu));
    auto answer = Get<IProbeDialog>()->DirectOpen("ExitGameText");
    ASSERT_FALSE(menu->interactable.empty());
    EXPECT_FALSE(menu->interactable.front());
    Frames(3);
    EXPECT_EQ(Probe()->State(), DialogState::Open);
    EXPECT_TRUE(menu->Interactable());
    menu->interactable.clear();
    Escape();
    EXPECT_EQ(Answer(answer), "OK");
    EXPECT_EQ(menu->interactable, std::vector<bool>{true});
}

// An error over an open dialog: Escape works the error's button and leaves the dialog open, also when the overlay's
// turn in the frame comes before the dialog's and it has already hidden by then.
TEST_F(DialogFlowTest, EscapeOnAnErrorOverADialogIsTheErrorsAlone) {
    auto overlayObject = plat::GameObject::Create("LoadingOverlay");
    auto overlay = overlayObject->AddComponent<LoadingOverlay>();
    overlay->button = plat::GameObject::CreateUi("Button", &overlayObject->Transform())->AddComponent<plat::Button>();
    context->Injection().Bind<ILoadingOverlay>().ToValue(plat::Ref<ILoadingOverlay>(overlay));
    auto answer = Get<IProbeDialog>()->DirectOpen("ExitGameText");
    Frames(3);
    ASSERT_EQ(Probe()->State(), DialogState::Open);

    int pressed = 0;
    overlay->Show(plat::New<plat::Object>(), true, "Lost connection", std::nullopt, [&] { ++pressed; });
    Escape();
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(Probe()->State(), DialogState::Open);
    EXPECT_EQ(Answer(answer), "");
    Escape();  // the next press is the dialog's again
    EXPECT_EQ(Answer(answer), "OK");
}

}  // namespace
}  // namespace Harrowdel::testing
