// The general dialogs as the game opens them: the prompt's answers and placing, the rules' sections, the switches of
// the pause menu and the options, the message's claim, and deleting the account.
#include <gtest/gtest.h>

#include "game/player/inventory.h"
#include "game/player/local/local_device_data.h"

#include "../level/phases/phase_fakes.h"
#include "dialog_fixture.h"
#include "framework/backend/identity/credentials.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/pause_menu.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/dialogs/rate_dialog.h"
#include "game/shop/missing_resources_dialog.h"
#include "platform/device/data_directory.h"
#include "platform/device/screen_sleep.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "tests/support/fake_meta_recorder.h"

namespace Harrowdel::testing {
namespace {

template <class P, class I>
auto InstanceOf(DialogFixture& f) {
    return plat::Cast<P>(f.Get<I>())->Instance();
}

// Folds state and answer into one string, so a single comparison checks both. A promise that
// failed also reads as "(pending)", because only a resolved one has a result to take.
std::string Answer(const CloseActionPromise& promise) {
    return promise->IsResolved() ? std::get<0>(promise->Result()) : std::string("(pending)");
}

// Measured from the button's anchor: 0 is the place of a lone button, and a pair stands at equal
// distances on either side of it.
float X(const plat::Ref<plat::Button>& button) {
    return button->GameObject().GetComponent<plat::RectTransform>()->AnchoredPosition().x;
}

class GeneralDialogsTest : public DialogFixture {};

TEST_F(GeneralDialogsTest, PromptCentresALoneButtonAndBackGivesOnlyAShownDefault) {
    // `back` is the option the back key should give, and `answer` what the promise must hold right
    // after that key. "0" stands for the primary button and "1" for the secondary.
    struct Case {
        std::optional<std::string> primary, secondary;
        PromptOption back;
        const char* answer;  // after Escape
        int buttons;
    };
    const Case cases[] = {
        {"Yes", "Cancel", PromptOption::Secondary, "1", 2},
        {"Yes", "Cancel", PromptOption::Primary, "0", 2},
        {std::nullopt, "Cancel", PromptOption::Secondary, "1", 1},
        {std::nullopt, "Cancel", PromptOption::Primary, "(pending)", 1},
        {"", std::nullopt, PromptOption::None, "(pending)", 1},
    };
    // The back key answers only if its option has a button on screen. In the fourth case the
    // default is Primary but just Cancel is shown, so the promise stays pending; in the third the
    // default is Secondary, and the same single button yields "1".
    for (const Case& c : cases) {
        PromptDialogArgs args;
        args.title = "Leaving?";
        args.body = "Leave already?";
        args.primary = c.primary;
        args.secondary = c.secondary;
        args.defaultOption = c.back;
        auto answer = Get<IPromptDialog>()->DirectOpen(args);
        Frames(3);
        auto prompt = InstanceOf<PromptDialogProxy, IPromptDialog>(*this);
        EXPECT_EQ(prompt->ButtonCount(), c.buttons);
        // Whether the option holds a value decides if the button shows; the text itself plays no
        // part.
        EXPECT_EQ(prompt->primaryButton->GameObject().ActiveSelf(), c.primary.has_value());
        if (c.buttons == 1) {
            EXPECT_EQ(X(c.primary ? prompt->primaryButton : prompt->secondaryButton), 0.0f);
        } else {
            EXPECT_GT(X(prompt->primaryButton), 0.0f);
            // The pair mirrors around the centre with the primary on the right, so a primary at x
            // = 200 would need the secondary at -200.
            EXPECT_EQ(X(prompt->primaryButton), -X(prompt->secondaryButton));
        }
        Escape();
        EXPECT_EQ(Answer(answer), c.answer);
        // Where the back key did nothing the prompt is still open. Pressing its one button proves
        // that it can still be answered, and closes it before the next case opens the same dialog.
        if (answer->IsPending()) {
            (c.primary ? prompt->primaryButton : prompt->secondaryButton)->Press();
            Frames(2);
            EXPECT_EQ(Answer(answer), c.primary ? "0" : "1");
        }
    }
}

TEST_F(GeneralDialogsTest, PromptSizesToItsBodyWithinACapAndEveryOpeningStartsFromTheDesign) {
    PromptDialogArgs args;
    args.title = "Rules";
    args.primary = "OK";
    // Eighty copies of a 59-character sentence make 4,720 characters, meant to need far more
    // height than the cap allows. That is why the height below can be compared exactly instead of
    // by range.
    for (int i = 0; i < 80; ++i) args.body += "The river is high tonight and the ferryman wants his toll. ";
    args.autoResize = true;
    args.minSize = 12;
    args.leftAlign = true;
    Get<IPromptDialog>()->DirectOpen(args);
    Frames(3);
    auto prompt = InstanceOf<PromptDialogProxy, IPromptDialog>(*this);
    // The margin is added after the cap is applied, so the content may end up taller than
    // `kMaxAutoHeight` by exactly that margin.
    EXPECT_EQ(prompt->Content()->SizeDelta().y, PromptDialog::kMaxAutoHeight + PromptDialog::kAutoHeightMargin);
    EXPECT_EQ(prompt->contentLabel->MinFontSize(), 12.0f);
    EXPECT_EQ(prompt->contentLabel->Horizontal(), plat::HorizontalAlign::Left);
    prompt->primaryButton->Press();
    Frames(2);

    // Leaves resizing, minimum size and alignment at their defaults. `prompt` is the instance from
    // the first opening, so anything that opening changed and didn't put back would show in the
    // three checks below.
    PromptDialogArgs plain;
    plain.body = "Short.";
    plain.primary = "OK";
    Get<IPromptDialog>()->DirectOpen(plain);
    Frames(3);
    EXPECT_EQ(prompt->Content()->SizeDelta().y, 760.0f);
    EXPECT_EQ(prompt->contentLabel->MinFontSize(), 34.0f);
    EXPECT_EQ(prompt->contentLabel->Horizontal(), plat::HorizontalAlign::Centre);
}

TEST_F(GeneralDialogsTest, RulesShowOneSectionEachOrOneJoinedSection) {
    // `sections` lists the text of each section in display order, so the comparison covers their
    // number, order and content together.
    struct Case {
        std::vector<std::string> rules;
        bool concatenate;
        std::vector<std::string> sections;
    };
    const Case cases[] = {
        {{"Yes", "Cancel"}, false, {"Yes", "Cancel"}},
        {{"Yes", "Cancel"}, true, {"Yes\n\nCancel"}},
        {{"Yes"}, true, {"Yes"}},
        {{}, true, {""}},
        {{}, false, {}},
    };
    // Joining puts a blank line between rules and always yields one section, even for an empty
    // list. Without joining there are as many sections as rules, so an empty list yields none.
    for (const Case& c : cases) {
        auto answer = Get<IRulesDialog>()->DirectOpen(RulesDialogArgs{"Tournament", c.rules, c.concatenate, {}});
        Frames(3);
        auto rules = InstanceOf<RulesDialogProxy, IRulesDialog>(*this);
        std::vector<std::string> shown;
        // Reads the text from the objects on screen, not from the arguments, so a section left
        // over from the previous case would be caught here.
        for (auto& section : rules->Sections())
            shown.push_back(section->GetComponentInChildren<plat::Text>()->Content());
        EXPECT_EQ(shown, c.sections);
        EXPECT_EQ(rules->bigTitle->Content(), "Rules");  // the default large title
        Escape();
        EXPECT_EQ(Answer(answer), "OK");
    }
}

TEST_F(GeneralDialogsTest, PauseMenuFreezesTheLevelUntilItClosesAndItsSwitchMovesOnRealTime) {
    auto time = Get<kestrel::engine::ITime>();
    // Sets a value that differs from the one the menu applies, so the checks can tell the change
    // on opening from the restoring on closing.
    plat::SetScreenSleepTimeout(plat::kScreenNeverSleep);  // as auto play leaves it
    auto answer = Get<IPauseMenu>()->DirectOpen();
    Frames(3);
    auto menu = InstanceOf<PauseMenuProxy, IPauseMenu>(*this);
    EXPECT_EQ(time->TimeScale(), 0.0f);
    EXPECT_EQ(plat::ScreenSleepTimeout(), plat::kScreenSystemSleep);  // a paused game may let the screen sleep
    EXPECT_EQ(menu->Content()->SizeDelta().y, PauseMenu::kContentHeight);
    auto& faces = *menu->pauseSwitches->facesToggle;
    auto& knob = *faces.toggle;
    float offset = menu->pauseSwitches->offset;
    // With an offset of zero both ends of the switch would coincide, and the position checks below
    // would prove nothing.
    ASSERT_GT(offset, 0.0f);
    EXPECT_FALSE(faces.State);  // shown at once, without animation
    EXPECT_EQ(knob.AnchoredPosition().x, -offset);
    EXPECT_EQ(menu->pauseSwitches->Weight(faces), 1.0f);

    // The time scale is still 0 here. A knob that moved on scaled time would not leave its start,
    // so finding it between both ends after nine frames shows that it runs on real time.
    menu->FaceInfoButton()->Press();
    Frames(9);  // 0.15 s
    EXPECT_TRUE(faces.State);
    EXPECT_GT(knob.AnchoredPosition().x, -offset);
    EXPECT_LT(knob.AnchoredPosition().x, offset);
    // Pressed in mid-movement: the state flips back at once, and thirty frames, half a second, are
    // enough for the knob to return to its end.
    menu->FaceInfoButton()->Press();  // back from where the knob stands
    Frames(30);
    EXPECT_FALSE(faces.State);
    EXPECT_EQ(knob.AnchoredPosition().x, -offset);
    EXPECT_EQ(menu->pauseSwitches->Weight(faces), 1.0f);
    EXPECT_TRUE(faces.tweens.size() == 2);

    Escape();  // presses the bottom button: resume
    Frames(2);
    EXPECT_EQ(Answer(answer), "OK");
    // Closing has to undo both changes, the time scale and the sleep timeout, and the timeout
    // returns to the value found on opening rather than to a fixed one.
    EXPECT_EQ(time->TimeScale(), 1.0f);
    EXPECT_EQ(plat::ScreenSleepTimeout(), plat::kScreenNeverSleep);
    // The timeout belongs to the process, not the fixture, so it is put back for the tests that
    // follow.
    plat::SetScreenSleepTimeout(plat::kScreenSystemSleep);
}

// A level's recorder with or without loot gathered, and a storage that counts the writes of the player record.
struct LootRecorder : TargetRecorder {
    bool gathered = false;
    int flushes = 0;
    // Hands out the loot once, as the flag is cleared while it is read; a second flush would
    // return false. `flushes` counts every call, with or without loot.
    bool FlushLoot() override {
        ++flushes;
        return std::exchange(gathered, false);
    }
};
struct CountingStorage : plat::Object, kestrel::sync::ISyncService {
    int writes = 0;
    // Reports a record as found at once, so nothing in the test has to wait for loading.
    plat::Ref<plat::Promise<bool>> Load(plat::Ref<kestrel::sync::ISyncableResult>,
                                        kestrel::network::RetryPolicyPtr) override {
        auto found = plat::MakePromise<bool>();
        found->Resolve(true);
        return found;
    }
    // Counts the write and settles immediately, so leaving the level is never held up by storage.
    plat::Ref<plat::Promise<>> Save(plat::Ref<kestrel::sync::ISyncableResult>,
                                    kestrel::network::RetryPolicyPtr) override {
        ++writes;
        auto written = plat::MakePromise<>();
        written->Resolve();
        return written;
    }
};

// The menu's title names the level being played: a map level without a name of its own by its number, a board kept
// off the map (which has none) never as "Level 0" but by the menu's own title.
TEST_F(GeneralDialogsTest, PauseMenuTitleNamesAMapLevelByNumberAndATrialBoardWithoutOne) {
    // The test has to set the selected level itself, which needs the fake behind the interface.
    // The assertion stops the test if something else is bound.
    auto recorder = plat::Cast<FakeMetaRecorder>(Get<IMetaRecorder>());
    ASSERT_TRUE(recorder);
    struct Case {
        const char* layout;
        int mapNumber;
        std::string title;
    };
    const std::string plain = context->lang->PauseTitle();
    // 77 contains no zero, so the check for "0" further down can hold for both cases and catches a
    // "Level 0" in the second.
    for (const Case& c : {Case{"layouts/Level77", 77, context->lang->Level(77)}, Case{"layouts/Unnamed", 0, plain}}) {
        SCOPED_TRACE(c.layout);
        auto level = plat::New<LevelMeta>();
        level->LevelHandle().SetPath(c.layout);
        level->InitLevelOrder(c.mapNumber);
        recorder->selection = SelectedLevel{nullptr, level, LevelType::Sagamap};
        // Binding again gives each round a new menu; one kept from the round before would already
        // be set up for the previous level.
        context->Injection().Bind<IPauseMenu>().To<PauseMenuProxy>().ToSingleton();
        Get<IPauseMenu>()->DirectOpen();
        Frames(3);
        auto menu = InstanceOf<PauseMenuProxy, IPauseMenu>(*this);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->Title(), c.title);
        EXPECT_EQ(menu->Title().find("0"), std::string::npos);
        Get<IDialogStack>()->Clear();
        Frames(2);
    }
}

// Leaving through the pause menu banks the loot gathered so far and writes the record at once, only when there was
// some; a second tap on the way out leaves nothing twice.
TEST_F(GeneralDialogsTest, LeavingThroughThePauseMenuSavesTheRecordOnlyForLoot) {
    // The round without loot comes first and proves that leaving alone writes nothing. Storage,
    // player and recorder are made anew in each round, so every count starts from zero.
    for (bool gathered : {false, true}) {
        SCOPED_TRACE(gathered ? "with loot" : "without loot");
        auto storage = plat::New<CountingStorage>();
        context->Injection().Bind<kestrel::sync::ISyncService>().ToValue(
            plat::Ref<kestrel::sync::ISyncService>(storage));
        auto player = plat::New<kestrel::sync::Syncable<Player>>();
        // The storage is bound just above, before this call, so that the injected player record
        // saves through the counting one.
        context->Injection().Inject(*player);
        player->Initialize(std::make_shared<Player>());
        context->Injection().Bind<kestrel::sync::ISyncable<Player>>().ToValue(
            plat::Ref<kestrel::sync::ISyncable<Player>>(player));
        auto recorder = plat::New<LootRecorder>();
        recorder->gathered = gathered;
        context->Injection().Bind<IGameRecorder>().ToValue(plat::Ref<IGameRecorder>(recorder));
        // A fresh menu each round: the mediator is injected as the dialog registers.
        context->Injection().Bind<IPauseMenu>().To<PauseMenuProxy>().ToSingleton();

        Get<IPauseMenu>()->DirectOpen();
        Frames(3);
        auto menu = InstanceOf<PauseMenuProxy, IPauseMenu>(*this);
        ASSERT_TRUE(menu);
        // Both presses happen in the same frame, before the menu has had time to close. The flush
        // count of one shows that the second press is ignored.
        menu->BackToMapButton()->Press();
        menu->BackToMapButton()->Press();
        Frames(30);
        EXPECT_EQ(recorder->flushes, 1);
        // The recorder is asked for loot either way; its answer alone decides whether the record
        // is written.
        EXPECT_EQ(storage->writes, gathered ? 1 : 0);
        EXPECT_EQ(Get<kestrel::engine::ITime>()->TimeScale(), 1.0f);  // the level's time runs again on the way out
        Get<IDialogStack>()->Clear();
        Frames(2);
    }
}

TEST_F(GeneralDialogsTest, OptionsOpenWithTheirSwitchesSetAndTheSocialButtonStacksItsDialog) {
    auto answer = Get<IOptionsDialog>()->DirectOpen();
    Frames(3);
    auto options = InstanceOf<OptionsDialogProxy, IOptionsDialog>(*this);
    EXPECT_TRUE(options->audioSwitches->musicToggle->State);
    EXPECT_FALSE(options->chinaSupportButton->GameObject().ActiveSelf());  // no support in this edition
    // The notifications switch is the device's setting, kept across starts.
    auto dataDir = plat::DataDirectory();
    // Points the process at a folder of the test, so the setting is neither read from nor written
    // to the usual place. The old directory is put back once the check is done.
    plat::SetDataDirectory(assetsDir / "device");
    auto device = plat::New<LocalDeviceData>();
    device->PostConstruct();
    options->GameObject().GetComponent<OptionsDialogMediator>()->LocalDeviceData.Set(device);
    // Sends the switch's signal directly instead of pressing a button, which leaves the mediator
    // and the stored setting as the things under test.
    options->NotificationsClicked()->Dispatch();
    Frames(1);
    EXPECT_FALSE(options->preferenceSwitches->notificationsToggle->State);
    // A second object over the same folder stands in for a new start of the app. The stored value
    // is the reverse of the switch: notifications off means that skipping them is true.
    auto restarted = plat::New<LocalDeviceData>();
    restarted->PostConstruct();
    EXPECT_TRUE(restarted->SkipNotifications());
    plat::SetDataDirectory(dataDir);

    TapText("Join the community");
    Frames(3);
    auto social = InstanceOf<SocialLinksDialogProxy, ISocialLinksDialog>(*this);
    ASSERT_TRUE(social);
    // The options stay on the stack below the new dialog, merely inactive, so the back key can
    // bring them back.
    EXPECT_EQ(Stack()->DialogCount(), 2);
    EXPECT_TRUE(Stack()->Top()->Equals(social.Get()));
    EXPECT_FALSE(options->GameObject().ActiveSelf());  // hidden to the stack
    Escape();
    Frames(3);
    EXPECT_TRUE(Stack()->IsOnlyOne(options.Get()));
    EXPECT_TRUE(options->GameObject().ActiveSelf());
    // Being covered and shown again isn't a close, so whoever opened the options is still waiting
    // for the answer.
    EXPECT_TRUE(answer->IsPending());
}

// Records what a claim adds; nothing else is asked of it.
struct Wallet : plat::Object, IInventoryController {
    // Keeps amount and source of each claim in order, so that a doubled claim would show as a
    // second entry.
    std::vector<std::pair<GameResources, ResourceSource>> added;
    bool Has(const GameResources&) const override { return true; }
    void Add(RewardType, int, ResourceSource) override {}
    UndoAction AddShardsToDice(const std::string&, int, ResourceSource) override {
        return [] {};
    }
    UndoAction Add(int, ResourceSource) override {
        return [] {};
    }
    // The only overload that records. The others return fixed values or an undo that does nothing,
    // which is enough for the dialog to run.
    UndoAction Add(const GameResources& amount, ResourceSource source) override {
        added.emplace_back(amount, source);
        return [] {};
    }
    bool Consume(const GameResources&, ResourceSink, std::shared_ptr<Dice>) override { return true; }
    int GetGold() const override { return 0; }
    int GetDiamonds() const override { return 0; }
    void AddEnergy(int, ResourceSource) override {}
    bool ConsumeEnergy(int, ResourceSink) override { return true; }
    int GetEnergy() const override { return 0; }
    UndoAction AddLegacyOffer() override {
        return [] {};
    }
    // This promise is never settled, so code that waits for the inventory to be ready would not
    // continue with this fake.
    plat::Ref<plat::Promise<>> Ready() const override { return plat::MakePromise<>(); }
};

// A resource bar whose counters hold each flight until the test lands it.
struct Counter : plat::Object, ISingleResource {
    std::vector<int> flights;
    // One promise serves all flights of a counter, so resolving it once lands them all. Gold and
    // diamonds have a counter each and land separately.
    plat::Ref<plat::Promise<>> landing = plat::MakePromise<>();
    int Amount() const override { return 0; }
    void SetAmount(int) override {}
    void Change(int) override {}
    plat::Ref<plat::Promise<>> AddFrom(int delta, glm::vec3) override {
        flights.push_back(delta);
        return landing;
    }
};
struct Bar : plat::Object, IResourceContainer {
    plat::Ref<Counter> gold = plat::New<Counter>(), diamonds = plat::New<Counter>();
    // Starts as true, so the check while the message is open proves that the dialog switched it
    // off.
    bool interactable = true;
    void SetInteractable(bool value) override { interactable = value; }
    plat::Ref<ISingleResource> Gold() const override { return gold; }
    plat::Ref<ISingleResource> Diamonds() const override { return diamonds; }
    plat::Ref<IEnergyContainer> EnergyContainer() const override { return {}; }
    plat::Ref<IXpContainer> XpContainer() const override { return {}; }
};

TEST_F(GeneralDialogsTest, MessageShowsOnlyTheRewardItHasAndAClaimTappedTwiceClosesOnce) {
    MetaMessage message;
    message.title = "Completed";
    message.description = "CompletedMessage";
    // The reward has minus four diamonds and 30 gold. A negative amount counts as none: the
    // diamonds stay hidden, nothing flies to their counter, and the wallet receives 30 gold and 0
    // diamonds.
    message.reward = ResourceReward(-4, 30);  // diamonds first
    auto wallet = plat::New<Wallet>();
    context->Injection().Bind<IInventoryController>().ToValue(plat::Ref<IInventoryController>(wallet));
    auto bar = plat::New<Bar>();
    context->Injection().Bind<IResourceContainer>().ToValue(plat::Ref<IResourceContainer>(bar));
    auto answer = Get<IMessageEventDialog>()->DirectOpen(message);
    Frames(3);
    auto dialog = InstanceOf<MessageEventDialogProxy, IMessageEventDialog>(*this);
    auto& mediator = *dialog->GameObject().GetComponent<MessageEventDialogMediator>();
    EXPECT_EQ(dialog->eventTitle->Content(), "Completed");
    EXPECT_EQ(dialog->Gold(), 30);
    EXPECT_TRUE(dialog->gold->ActiveSelf());
    EXPECT_FALSE(dialog->diamonds->ActiveSelf());
    EXPECT_FALSE(bar->interactable);  // held while the message is up
    // Two presses without a frame between them, as a quick double tap would give. One flight, one
    // claim and one wallet entry must come of it.
    dialog->ClaimButton()->Press();
    dialog->ClaimButton()->Press();
    Frames(3);
    // Only the gold flies into the bar, and the dialog stays until it has landed.
    EXPECT_EQ(bar->gold->flights, std::vector<int>{30});
    EXPECT_TRUE(bar->diamonds->flights.empty());
    // The answer waits for the landing promise, so the caller can't go on while the gold is still
    // in the air.
    EXPECT_TRUE(answer->IsPending());
    bar->gold->landing->Resolve();
    Frames(3);
    EXPECT_EQ(Answer(answer), "CLAIMED");
    EXPECT_TRUE(bar->interactable);
    EXPECT_EQ(mediator.Claims(), 1);
    ASSERT_EQ(wallet->added.size(), 1u);
    // `GameResources` takes gold first, the other way round from `ResourceReward` above.
    EXPECT_EQ(wallet->added[0].first, GameResources(30, 0));
    EXPECT_EQ(wallet->added[0].second, ResourceSource::LIVEEVENTMESSAGE);
}

TEST_F(GeneralDialogsTest, RateRecordsTheProgressOfItsShowingAndTheRatingAndEveryCloseSavesTheRecord) {
    auto player = plat::New<kestrel::sync::Syncable<Player>>();
    player->Initialize(std::make_shared<Player>());
    // The two modes get different progress, so the reminder recorded below, 12, can only come from
    // the normal mode and not from the 3 of the hard one.
    player->Data()->progression.SetProgress(ProgressionMode::Normal, 12);
    player->Data()->progression.SetProgress(ProgressionMode::Hard, 3);
    context->Injection().Bind<kestrel::sync::ISyncable<Player>>().ToProvider(
        [player] { return plat::Ref<kestrel::sync::ISyncable<Player>>(player); });

    auto answer = Get<IRateDialog>()->DirectOpen();
    Frames(3);
    // The level is noted as soon as the dialog shows, before the player does anything. The save is
    // requested only on closing, which is why nothing is pending yet.
    EXPECT_EQ(player->Data()->rateReminderLevels, std::vector<int>{12});
    EXPECT_FALSE(player->SavePending());
    // The back key gives the same "OK" as rating does, so the two outcomes differ only in
    // `hasRated`.
    Escape();  // a close without rating still saves the reminder
    EXPECT_EQ(Answer(answer), "OK");
    EXPECT_FALSE(player->Data()->hasRated);
    EXPECT_TRUE(player->SavePending());

    auto rated = Get<IRateDialog>()->DirectOpen();
    Frames(3);
    InstanceOf<RateDialogProxy, IRateDialog>(*this)->rateButton->Press();
    Frames(2);
    EXPECT_EQ(Answer(rated), "OK");
    EXPECT_TRUE(player->Data()->hasRated);
}

struct Credentials : plat::Object, kestrel::network::IAuthDataPersistor {
    int deletes = 0;
    std::shared_ptr<kestrel::network::UserDataV1> Get() override { return {}; }
    bool FoundUnreadable() const override { return false; }
    void Set(const kestrel::network::UserDataV1&) override {}
    // Credentials exist until the first delete, so the fake's state follows what the dialog did to
    // it.
    bool Exists() const override { return deletes == 0; }
    void Delete() override { ++deletes; }
};

struct Restarts : plat::Object, kestrel::context::IAppState {
    int restarts = 0;
    // The events exist only so that the accessors have something to return by reference; this fake
    // never raises them.
    plat::Event<> suspend, shutdown;
    plat::Event<kestrel::context::ResumeType> resume;
    plat::Event<>& Suspend() override { return suspend; }
    plat::Event<kestrel::context::ResumeType>& Resume() override { return resume; }
    plat::Event<>& Shutdown() override { return shutdown; }
    // Counts the restart instead of performing one, so the test can go on and inspect the result.
    void ForceRestart() override { ++restarts; }
};

struct Support : DummyHelpshiftController {
    int deletionRequests = 0;
    void StartDeleteDataRequest() override { ++deletionRequests; }
};

TEST_F(GeneralDialogsTest, DeletingAccountRemovesCredentialsAndRestartsUnlessSupportIsAskedAndCancelAnswersNothing) {
    auto credentials = plat::New<Credentials>();
    auto restarts = plat::New<Restarts>();
    auto support = plat::New<Support>();
    // All three fakes are bound before the dialog is first opened, so that they are in place when
    // it asks for its services.
    context->Injection().Bind<IHelpshiftController>().ToValue(plat::Ref<IHelpshiftController>(support));
    context->Injection().Bind<kestrel::network::IAuthDataPersistor>().ToValue(
        plat::Ref<kestrel::network::IAuthDataPersistor>(credentials));
    context->Injection().Bind<kestrel::context::IAppState>().ToValue(plat::Ref<kestrel::context::IAppState>(restarts));

    auto answer = Get<IDeleteAccountDialog>()->DirectOpen();
    Frames(3);
    auto dialog = InstanceOf<DeleteAccountDialogProxy, IDeleteAccountDialog>(*this);
    EXPECT_FALSE(dialog->contactSupportRoot->ActiveSelf());
    TapText("Cancel");
    Frames(2);
    // The helper would give "(pending)" for an open promise, so this also shows that Cancel closes
    // the dialog and settles its answer.
    EXPECT_EQ(Answer(answer), "");

    Get<IDeleteAccountDialog>()->DirectOpen();
    Frames(3);
    // Changes the toggle without raising its event, so the press that follows has to read the
    // current state by itself.
    dialog->contactSupportToDeleteAccount->SetIsOnWithoutNotify(true);
    dialog->deleteButton->Press();
    EXPECT_EQ(support->deletionRequests, 1);  // support is asked instead
    // Asking support must leave the credentials alone, as the account is then handled by request
    // and the player stays signed in.
    EXPECT_EQ(credentials->deletes, 0);
    dialog->contactSupportToDeleteAccount->SetIsOnWithoutNotify(false);
    // The same opening is used again, so the earlier request didn't disable the button. With the
    // toggle off the press deletes and restarts once each, and the support count stays at one.
    dialog->deleteButton->Press();
    EXPECT_EQ(credentials->deletes, 1);
    EXPECT_EQ(restarts->restarts, 1);
    EXPECT_EQ(support->deletionRequests, 1);
}

}  // namespace
}  // namespace Harrowdel::testing
