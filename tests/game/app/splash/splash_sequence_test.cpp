// The splash's start-up on the real frame loop, over stand-ins that note each call: the order of its steps and the
// waits between them, the bundle cache made ready and cleaned for a record of another version, the channel login's
// cancel and failure, the stop under the update dialog for a newer record, and the age-rating notice that holds the
// next scene back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "framework/backend/platform/one_sdk_api.h"
#include "game/app/splash/splash_mediator.h"
#include "game/app/splash/splash_progress_view.h"
#include "game/app/splash/splash_view.h"
#include "game/data/game_settings.h"
#include "game/player/sync/syncable.h"
#include "platform/core/log.h"
#include "platform/device/data_directory.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "tests/game/dialogs/stub_dialog.h"

namespace Harrowdel::Splash {
namespace {

namespace fs = std::filesystem;
using Steps = std::vector<std::string>;

// The channel SDK: initialised at once; each login tap is noted, and the test answers it.
struct ChannelSdk : OneSDK::IOneSDKPlugin {
    // Points at the fixture's one step list, as in the other fakes; SetUp fills it in before any
    // scene is loaded.
    Steps* steps = nullptr;
    // Answers waiting to be picked up by the next TakeMessages call.
    std::vector<std::string> outbox;
    bool isInitialized() override { return true; }
    bool IsInitSuccess() override { return true; }
    // Gives no answer itself, so the splash stays at the login until the test puts a message in
    // the outbox.
    void logIn() override { steps->push_back("channel login"); }
    std::string getUid() override { return "uid"; }
    std::string GetDeviceId() override { return "device"; }
    void exit() override {}
    bool isExitSupported() override { return false; }
    void pay(const std::string&, const std::string&, const std::string&, std::int32_t, const std::string&,
             const std::string&) override {}
    void setPlayerId(const std::string&) override {}
    std::string getChannelId() override { return "test"; }
    void reportLevelUp() override {}
    // Hands the messages over and leaves the outbox empty; otherwise each later poll would deliver
    // the same login answer again.
    std::vector<std::string> TakeMessages() override { return std::exchange(outbox, {}); }
};

// An identity service whose login has succeeded by the time it returns, so its place in the step
// list shows when the splash asked for it, not how long it took.
struct Identity : plat::Object, kestrel::network::IAuthenticationService {
    Steps* steps = nullptr;
    // Returns a new promise that nothing resolves; a step that waited on it would hang.
    plat::Ref<plat::Promise<std::string>> Id() override { return plat::MakePromise<std::string>(); }
    kestrel::network::OptionalText DataBaseId() const override { return std::nullopt; }
    std::int64_t ExpirationTimeEpochMS() const override { return 0; }
    void RefreshAuthData() override { steps->push_back("refresh credentials"); }
    plat::Ref<plat::Promise<std::string>> Login() override {
        steps->push_back("identity login");
        auto token = plat::MakePromise<std::string>();
        token->Resolve("token");
        return token;
    }
    // Goes through Login, so it is noted as "identity login" too, and a repeated login would show
    // up as an extra step.
    plat::Ref<plat::Promise<std::string>> Relogin() override { return Login(); }
};

// Answers both requests before returning, so the sequence is never held here and the list shows
// only the order of the requests.
struct Updater : plat::Object, kestrel::network::IUpdaterService {
    Steps* steps = nullptr;
    plat::Ref<plat::Promise<kestrel::network::UpdateResponse>> CheckUpdate(bool recheck) override {
        // A recheck gets its own name, so the expected lists also prove that the splash made a
        // first check and no recheck.
        steps->push_back(recheck ? "update recheck" : "update check");
        auto answer = plat::MakePromise<kestrel::network::UpdateResponse>();
        answer->Resolve(kestrel::network::UpdateResponse());
        return answer;
    }
    plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> GetServerTime(bool) override {
        steps->push_back("server time");
        auto time = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        // The time resolves to an empty reference; the cases look only at whether the fixture's
        // own promise gets resolved through it.
        time->Resolve(nullptr);
        return time;
    }
    void ForceTimeout(bool) override {}
};

// Loading and handing out the player are noted as two steps, because the newer-record case must
// stop between them.
struct Loader : plat::Object, IPlayerLoader {
    Steps* steps = nullptr;
    plat::Ref<plat::Promise<>> Load() override {
        steps->push_back("load player");
        return plat::ResolvedPromise();
    }
    void DispatchResults() override { steps->push_back("dispatch player"); }
    bool RecordUnreadable() const override { return false; }
};

// The bundle cache answers when the test says so.
struct Cache : plat::Object, kestrel::engine::ICaching {
    Steps* steps = nullptr;
    // Both promises are made once per cache object and every call returns the same one. A test can
    // therefore resolve them before the splash asks, which lets the step pass at once, or leave
    // them pending to hold it there.
    plat::Ref<plat::Promise<>> ready = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> cleaned = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> Ready() override {
        steps->push_back("cache ready");
        return ready;
    }
    plat::Ref<plat::Promise<>> CleanCache() override {
        steps->push_back("clean cache");
        return cleaned;
    }
};

// Keeps each Show call in order for the tests to read. Hide removes nothing, so after the first
// Show the overlay counts as visible for the rest of the case.
struct Overlay : plat::Object, ILoadingOverlay {
    struct Shown {
        bool button = false;
        std::optional<std::string> message;
        std::optional<std::string> buttonText;
        // Records only whether a callback was passed; the callback itself is dropped and never
        // run.
        bool action = false;
    };
    std::vector<Shown> shown;
    bool IsVisible() const override { return !shown.empty(); }
    // Already resolved, even while IsVisible is true, so code that waits for the overlay to go is
    // not held up.
    plat::Ref<plat::Promise<>> WaitUntilHidden() override { return plat::ResolvedPromise(); }
    void SetMessage(std::string) override {}
    void ShowSpinner(bool) override {}
    // The short form leaves an entry with the defaults: no button, no texts and no action.
    void Show(plat::Ref<plat::Object>) override { shown.push_back({}); }
    void Show(plat::Ref<plat::Object>, bool button, std::optional<std::string> message,
              std::optional<std::string> buttonText, std::function<void()> action) override {
        shown.push_back({button, std::move(message), std::move(buttonText), static_cast<bool>(action)});
    }
    void Hide(plat::Ref<plat::Object>) override {}
    void Hide() override {}
};

// Opened dialogs stay open until the test closes them.
template <class I, class Args>
struct OpenedDialog : testing::StubDialog, I {
    Steps* steps = nullptr;
    // What DirectOpen writes into the step list, set per dialog in SetUp so that two dialogs of
    // one template can be told apart.
    std::string name;
    std::vector<Args> opened;
    // One promise serves every opening: resolving it closes them all, and a dialog opened
    // afterwards would come back already closed.
    CloseActionPromise closed = plat::MakePromise<std::string>();
    CloseActionPromise DirectOpen(Args args) override {
        steps->push_back(name);
        opened.push_back(std::move(args));
        return closed;
    }
    // Forwards to DirectOpen, so the tests see the same step and arguments whichever way the
    // dialog was opened.
    CloseActionPromise OpenStandalone(Args args) override { return DirectOpen(std::move(args)); }
};
using UpdateDialog = OpenedDialog<IForceUpdateDialog, ForceUpdateDialogMode>;
using Prompt = OpenedDialog<IPromptDialog, PromptDialogArgs>;

// Texts are their keys, marked, so that a looked-up text is told from a bare key.
struct Texts : plat::Object, kestrel::ILangBase {
    std::string GetLanguage(kestrel::SystemLanguage) const override { return "zh"; }
    std::string Language() const override { return "zh"; }
    void SetLanguage(std::string_view) override {}
    bool HasLanguage(std::string_view) const override { return true; }
    bool HasKey(std::string_view) const override { return true; }
    std::string GetFromLanguage(std::string_view, std::string_view key, const kestrel::TextParams&) override {
        return Text(key);
    }
    std::string GetInContext(std::string_view, std::string_view key, const kestrel::TextParams&) override {
        return Text(key);
    }
    std::string Get(std::string_view key, const kestrel::TextParams&) override { return Text(key); }
    std::string GetOrEmpty(std::string_view key, const kestrel::TextParams&) override { return Text(key); }
    // Reports success for any key, so code that would fall back on a missing text never does so
    // here.
    bool Get(std::string_view key, std::string& text) const override {
        text = Text(key);
        return true;
    }
    std::string FormKey(std::string_view a, std::string_view b) override { return std::string(a) + std::string(b); }
    std::string FormKey(std::string_view a, std::string_view b, std::string_view c) override {
        return std::string(a) + std::string(b) + std::string(c);
    }
    void Register(const ILiveLang&) override {}
    const std::set<std::string>& UsedKeys() const override { return used; }
    int GetAmountOfSupportedLanguages() const override { return 2; }
    // "Ok" becomes "<Ok>". It is static so that the expectations can build the same text without a
    // language object.
    static std::string Text(std::string_view key) { return "<" + std::string(key) + ">"; }
    std::set<std::string> used;
};

// The running build's version with its minor number moved: 1 makes a newer record, -1 an older one
// and 0 an equal one.
AppVersion Shifted(int minor) {
    AppVersion version = GameSettings::Version();
    version.minor += minor;
    return version;
}

// Drives the real view, mediator and level loader on a hand-moved clock, with fakes for the
// services around them. A case adjusts the record, calls Start, lets the minimum show time pass,
// answers the login with LogIn and then compares the step list. SetUp and TearDown are also called
// from inside cases, so they must rebuild and release everything each time.
class SplashSequenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            fmt::format("splash_{}_{}", ::getpid(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id and test name may have left, so no
        // old data reaches this one.
        fs::remove_all(folder);
        plat::SetDataDirectory(folder);
        engine = std::make_unique<plat::Engine>();
        now = 0.0;
        engine->Time().SetClock([this] { return now; });
        // Every case starts from new stand-ins.
        steps.clear();
        identity = plat::New<Identity>();
        updater = plat::New<Updater>();
        loader = plat::New<Loader>();
        cache = plat::New<Cache>();
        overlay = plat::New<Overlay>();
        updateDialog = plat::New<UpdateDialog>();
        prompt = plat::New<Prompt>();
        texts = plat::New<Texts>();
        // Left pending on purpose: the splash has to resolve it by linking it to the updater's
        // answer.
        serverTime = plat::MakePromise<plat::Ref<kestrel::network::IServerTime>>();
        record = std::make_shared<Player>();
        synced = plat::New<kestrel::sync::Syncable<Player>>();
        sdk = std::make_shared<ChannelSdk>();
        sdk->steps = &steps;
        OneSDK::OneSDKPlugin::SetFactory([this] { return sdk; });
        // All fakes write into one list, which is what makes the order between different services
        // visible.
        identity->steps = updater->steps = loader->steps = cache->steps = &steps;
        updateDialog->steps = prompt->steps = &steps;
        updateDialog->name = "force update dialog";
        prompt->name = "age rating notice";
        // The default is a record from the running build, which needs neither a cache clean nor an
        // update. Cases change the record after SetUp and count on the synced player sharing it.
        record->clientVersion = GameSettings::Version();
        synced->Initialize(record);
        auto changing = plat::New<kestrel::engine::ChangingSceneSignal>();
        levelLoader = plat::New<kestrel::engine::EngineLevelLoader>(changing);
        // The scenes only note their name when built. The name is captured by value, since the
        // loop variable is gone when the builder runs.
        for (const char* scene : {kMetaScene, kFirstTimeFlowScene})
            engine->Scenes().Register(scene,
                                      [this, scene](plat::Scene&) { steps.push_back(std::string("scene ") + scene); });
        // Building waits for LoadScene, which leaves a case time to change the record or resolve
        // promises before the mediator exists.
        engine->Scenes().Register("Splash", [this](plat::Scene&) { BuildSplash(); });
    }
    void TearDown() override {
        OneSDK::OneSDKApi::DestroyInstance();
        OneSDK::OneSDKPlugin::SetFactory(nullptr);
        // The fixture's references to scene components are dropped before the engine that runs
        // their scene.
        mediator.Reset();
        view.Reset();
        levelLoader.Reset();
        engine.reset();
        // The data directory is reset before the folder is deleted, so it no longer points at a
        // removed path.
        plat::SetDataDirectory({});
        fs::remove_all(folder);
    }

    // The splash's view as its scene lays it out, with the parts the sequence drives, and its mediator wired to the
    // stand-ins.
    void BuildSplash() {
        auto root = plat::GameObject::Create("Splash");
        view = root->AddComponent<SplashView>();
        // There is no injection context in this scene, so the view must not ask for one; the
        // mediator's services are set by hand below.
        view->SetRequiresContext(false);
        // At 0.1 s a frame the login button is due after about five frames; the two in Start are
        // too few, and the usual six more are enough.
        view->minGameShowTime = 0.5f;
        auto bar = plat::GameObject::Create("Progress");
        bar->Transform().SetParent(&root->Transform(), false);
        view->progressMeter = bar->AddComponent<SplashProgressView>();
        view->progressMeter->SetRequiresContext(false);
        view->progressMeter->progressAnimSpeed = 2.0f;
        view->loginRoot = plat::GameObject::Create("Login");
        view->loginRoot->Transform().SetParent(&root->Transform(), false);
        auto play = plat::GameObject::Create("Play");
        play->Transform().SetParent(&view->loginRoot->Transform(), false);
        view->playButton = play->AddComponent<plat::Button>();
        auto age = plat::GameObject::Create("AgeRating");
        age->Transform().SetParent(&root->Transform(), false);
        view->ageRatingChinaButton = age->AddComponent<plat::Button>();

        mediator = root->AddComponent<SplashMediator>();
        // The services are filled in after AddComponent returns but before the scene's builder
        // ends, so the mediator must not use them while it is being added.
        mediator->view = view;
        mediator->AuthenticationService.Set(plat::Ref<kestrel::network::IAuthenticationService>(identity));
        mediator->UpdaterService.Set(plat::Ref<kestrel::network::IUpdaterService>(updater));
        // The mediator gets the very promise the fixture keeps, so a case can watch it being
        // resolved.
        mediator->ServerTimePromise.Set(serverTime);
        mediator->PlayerLoader.Set(plat::Ref<IPlayerLoader>(loader));
        mediator->SyncedPlayer.Set(plat::Ref<kestrel::sync::ISyncable<Player>>(synced));
        mediator->Caching.Set(plat::Ref<kestrel::engine::ICaching>(cache));
        mediator->LoadingOverlay.Set(plat::Ref<ILoadingOverlay>(overlay));
        mediator->ForceUpdateDialog.Set(plat::Ref<IForceUpdateDialog>(updateDialog));
        mediator->PromptDialog.Set(plat::Ref<IPromptDialog>(prompt));
        mediator->Lang.Set(plat::Ref<kestrel::ILangBase>(texts));
        mediator->LevelLoader.Set(plat::Ref<kestrel::engine::IEngineLevelLoader>(levelLoader));
    }

    // Two frames, 0.2 s, build the scene and begin the sequence but stay below the minimum show
    // time.
    void Start() {
        engine->Scenes().LoadScene("Splash");
        Frames(2);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 0.1;
            engine->Frame();
        }
    }
    // A tap on the login button, answered by the channel SDK with that error ("" for a login).
    void LogIn(const std::string& error) {
        // The press comes first, so the request is noted before its answer is queued. The frames
        // after it let the splash poll the message; for "NETWORK" it reads
        // "[METHOD]LOGIN[ERROR]NETWORK[DATA]", and for a success nothing stands between [ERROR]
        // and [DATA].
        view->playButton->Press();
        sdk->outbox.push_back("[METHOD]LOGIN[ERROR]" + error + "[DATA]");
        Frames(2);
    }
    bool Loaded(const char* scene) { return engine->Scenes().IsLoaded(scene); }
    // Reads the cache's own part, not the animated bar, so it changes as soon as the step is done.
    float CachePart() const { return view->progressMeter->Parts().Part(CACHE); }

    fs::path folder;
    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    Steps steps;
    std::shared_ptr<ChannelSdk> sdk;
    plat::Ref<Identity> identity;
    plat::Ref<Updater> updater;
    plat::Ref<Loader> loader;
    plat::Ref<Cache> cache;
    plat::Ref<Overlay> overlay;
    plat::Ref<UpdateDialog> updateDialog;
    plat::Ref<Prompt> prompt;
    plat::Ref<Texts> texts;
    plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime;
    std::shared_ptr<Player> record;
    plat::Ref<kestrel::sync::Syncable<Player>> synced;
    plat::Ref<kestrel::engine::EngineLevelLoader> levelLoader;
    plat::Ref<SplashView> view;
    plat::Ref<SplashMediator> mediator;
};

// The steps in the order they are taken, each waiting for the one before; the cache is readied before the live
// features, cleaned only for a record of another version, and the next scene depends on the tutorial progress.
TEST_F(SplashSequenceTest, TakesItsStepsInOrderAndWaitsForTheCacheBeforeGoingOn) {
    // The version shift decides whether the cache is cleaned, and the tutorial progress decides
    // the next scene and whether the splash stays loaded.
    struct Case {
        int versionShift;
        int tutorialProgress;
        Steps expected;
        const char* scene;
        bool splashStays;
    };
    const Steps start{"refresh credentials", "channel login", "identity login",  "load player",
                      "update check",        "server time",   "dispatch player", "cache ready"};
    // Copies the shared steps before adding the tail, so that start can still be compared on its
    // own while the cache is pending.
    auto with = [&](Steps tail) {
        Steps all = start;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // The first row has both an older record and tutorial progress, the second has neither, so
    // each branch is taken once.
    const Case cases[] = {
        {-1, 3, with({"clean cache", "scene Meta"}), kMetaScene, true},
        {0, 0, with({"scene FirstTimeFlow"}), kFirstTimeFlowScene, false},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once and runs TearDown after the body, so tearing
        // down first keeps the pairs balanced and gives each row new promises and an empty list.
        TearDown();
        SetUp();
        record->clientVersion = Shifted(c.versionShift);
        record->progression.tutorialLevelProgress = c.tutorialProgress;
        Start();
        EXPECT_EQ(steps, Steps{}) << "the login button shows only after the minimum show time";
        // 0.2 s from Start plus 0.6 s is past the minimum of 0.5 s, so the login button is up.
        Frames(6);
        EXPECT_EQ(steps, Steps{"refresh credentials"});
        EXPECT_TRUE(view->loginRoot->ActiveSelf());
        LogIn("");
        EXPECT_FALSE(view->loginRoot->ActiveSelf());
        Frames(5);
        EXPECT_TRUE(serverTime->IsResolved()) << "the root's server time is linked to the updater's";
        // Held at the cache until it is ready: no clean, no scene, the cache's part still empty.
        Frames(20);
        // Two more seconds add no step, which shows that the pending cache promise is what stops
        // the sequence.
        EXPECT_EQ(steps, start);
        EXPECT_EQ(CachePart(), 0.0f);
        cache->ready->Resolve();
        Frames(1);
        // Only the record of another version has a second wait. Its part stays at 0 until the
        // clean is resolved too, so a ready cache alone does not count as done.
        if (c.versionShift != 0) {
            Frames(20);
            EXPECT_EQ(steps.back(), "clean cache") << "the clean is waited for";
            EXPECT_EQ(CachePart(), 0.0f);
            cache->cleaned->Resolve();
            Frames(1);
        }
        EXPECT_EQ(CachePart(), 1.0f);
        // Four seconds for the remaining steps, the bar and the scene load.
        Frames(40);
        EXPECT_EQ(steps, c.expected) << c.versionShift;
        EXPECT_TRUE(Loaded(c.scene));
        EXPECT_EQ(Loaded("Splash"), c.splashStays) << "Meta loads beside the splash, the first-time flow alone";
    }
}

// A cancelled channel login says nothing; a failed one says so with a button; a later tap that logs in goes on.
TEST_F(SplashSequenceTest, ACancelledLoginSaysNothingAFailedOneShowsTheOverlayAndTheNextTapGoesOn) {
    Start();
    Frames(6);
    // The mediator treats this one error text as the player's own choice; other errors lead to the
    // overlay.
    LogIn("LOGIN_CANCEL");
    EXPECT_TRUE(overlay->shown.empty());
    EXPECT_TRUE(view->loginRoot->ActiveSelf());
    {
        // The inner block limits the expected error to this one login, so the cancel before it and
        // the success after it are not covered.
        plat::ExpectLoggedError failed("[SplashMediator] OneSDK login failed (error: NETWORK).");
        LogIn("NETWORK");
    }
    // Stops here if nothing was shown, because the lines below index the first entry.
    ASSERT_EQ(overlay->shown.size(), 1u);
    EXPECT_TRUE(overlay->shown[0].button);
    EXPECT_EQ(overlay->shown[0].message, Texts::Text("ChinaOneSDKLoginFailed"));
    EXPECT_EQ(overlay->shown[0].buttonText, std::nullopt) << "the overlay's own button text";
    EXPECT_FALSE(overlay->shown[0].action);
    EXPECT_TRUE(view->loginRoot->ActiveSelf()) << "the login button stays for another tap";
    // Two taps give two channel logins and no identity login, and the credentials are not
    // refreshed again for the second tap.
    EXPECT_EQ(steps, (Steps{"refresh credentials", "channel login", "channel login"}));

    LogIn("");
    EXPECT_EQ(overlay->shown.size(), 1u);
    // The list ends at "cache ready" because this case never resolves the cache's promise.
    EXPECT_EQ(steps, (Steps{"refresh credentials", "channel login", "channel login", "channel login", "identity login",
                            "load player", "update check", "server time", "dispatch player", "cache ready"}));
}

// A record stored by a newer version stops under the update dialog before the record is handed out; an older or
// equal one goes on.
TEST_F(SplashSequenceTest, ANewerRecordStopsUnderTheUpdateDialogBeforeTheRecordIsDispatched) {
    // An older record is covered by the step-order case, so only the newer and the equal one run
    // here.
    for (int shift : {1, 0}) {
        TearDown();
        SetUp();
        record->clientVersion = Shifted(shift);
        // Resolved before the start, so that if the sequence stops, the cache is not the reason.
        cache->ready->Resolve();
        Start();
        Frames(6);
        LogIn("");
        Frames(60);
        if (shift > 0) {
            // The list ends before "dispatch player" and "cache ready": the version comparison
            // comes after the server time and before anything receives the record.
            EXPECT_EQ(steps, (Steps{"refresh credentials", "channel login", "identity login", "load player",
                                    "update check", "server time", "force update dialog"}));
            EXPECT_EQ(updateDialog->opened, std::vector<ForceUpdateDialogMode>{ForceUpdateDialogMode::ForceUpdate});
            // The dialog's promise is never resolved, so after six seconds the splash is still
            // loaded and no next scene has come.
            EXPECT_TRUE(Loaded("Splash"));
            EXPECT_FALSE(Loaded(kFirstTimeFlowScene));
        } else {
            EXPECT_TRUE(updateDialog->opened.empty());
            EXPECT_TRUE(Loaded(kFirstTimeFlowScene));
        }
    }
}

// The notice opened during the start-up holds the next scene until it is closed; once the splash is done waiting for
// everything else, the button opens it no more.
TEST_F(SplashSequenceTest, AnOpenAgeRatingNoticeHoldsTheSceneUntilItIsClosed) {
    cache->ready->Resolve();
    Start();
    // Pressed 0.2 s after the start, before the login button is up: the notice does not depend on
    // being logged in.
    view->ageRatingChinaButton->Press();
    ASSERT_EQ(prompt->opened.size(), 1u);
    // Refers into the list of openings, which another opening could move, so every use comes
    // before the next press.
    const PromptDialogArgs& args = prompt->opened[0];
    EXPECT_EQ(args.title, Texts::Text("ChinaAgeRatingTitle"));
    EXPECT_EQ(args.body, Texts::Text("ChinaAgeRatingContent"));
    EXPECT_EQ(args.primary, Texts::Text("Ok"));
    EXPECT_EQ(args.secondary, std::nullopt);
    EXPECT_TRUE(args.doNotShowResources && args.autoResize && args.leftAlign && !args.disableRichText);
    EXPECT_EQ(args.minSize, 40);
    Frames(6);
    LogIn("");
    // Eight seconds, twice what the step-order case allows for the same stretch, so only the open
    // notice can be holding the scene.
    Frames(80);
    EXPECT_FALSE(Loaded(kFirstTimeFlowScene)) << "the scene came while the notice was open";
    // The button is already off while the notice is still open; otherwise a new notice could be
    // opened just as the scene is about to change.
    EXPECT_FALSE(view->ageRatingChinaButton->IsInteractable());
    view->ageRatingChinaButton->Press();
    EXPECT_EQ(prompt->opened.size(), 1u);
    prompt->closed->Resolve("0");
    // Three frames are enough once the notice is closed, so everything else was finished and the
    // notice was the last wait.
    Frames(3);
    EXPECT_TRUE(Loaded(kFirstTimeFlowScene));
}

}  // namespace
}  // namespace Harrowdel::Splash
