// The meta start-up runner on the real frame loop: events run one after another in binding order, each at least a
// frame, tracked waits over three seconds leave an issue line, and a step that throws still hands over the HUD.
#include "game/app/meta/meta_startup.h"

#include <gtest/gtest.h>

#include "framework/core/context_view.h"
#include "framework/core/log.h"
#include "game/app/meta/unlock_startup_events.h"
#include "platform/device/data_directory.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {
namespace {

using kestrel::util::CountdownService;

// One journal is shared by the steps of all types and lives as long as the program, so SetUp
// clears it before each test.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A step that notes its first and last frame, optionally waiting in a tracked wait or throwing.
struct Step : MetaStartupEvent {
    // A negative value means no tracked wait at all; zero would still start and stop the tracking.
    float trackedSeconds = -1.0f;
    int frames = 0;
    bool throws = false;
    // A single frame number shared by all the step types, advanced by the fixture and not by the
    // steps.
    static inline int frame = 0;

  protected:
    plat::Routine DoMetaStart() override {
        // typeid on the object gives the derived type, so a line reads "Quick start 3" although
        // the code is in the base.
        Journal().push_back(fmt::format("{} start {}", plat::ShortTypeName(typeid(*this)), frame));
        // Thrown after the start line and before the end line, so a broken step leaves a start
        // without an end in the journal.
        if (throws) throw std::runtime_error("boom");
        if (trackedSeconds >= 0.0f) {
            // Only a wait above 3.5 s passes an id: Slow with 4.0 gives "slow", and Almost with
            // 2.9 gives an empty one.
            StartIssueTracking(trackedSeconds > 3.5f ? "slow" : "");
            co_await plat::WaitSeconds(trackedSeconds);
            // Reached only once the wait is over. The tracking has to be ended here, or its
            // countdown would still be running when later steps begin.
            StopIssueTracking();
        }
        // Comes after the tracked part, so these frames are not covered by the issue tracking.
        for (int i = 0; i < frames; ++i) co_await plat::NextFrame();
        Journal().push_back(fmt::format("{} end {}", plat::ShortTypeName(typeid(*this)), frame));
    }
};
struct First : Step {};
struct Quick : Step {};
struct Slow : Step {
    Slow() { trackedSeconds = 4.0f; }
};
struct Almost : Step {
    // Just under the three-second limit, so a limit set a little too low would show up as an
    // unwanted line.
    Almost() { trackedSeconds = 2.9f; }
};
struct Broken : Step {
    Broken() { throws = true; }
};
struct Last : Step {
    // Two waited frames put the end two frames after the start: started in frame 4, it ends in
    // frame 6.
    Last() { frames = 2; }
};
struct After : Step {};

// The HUD's two switches, as the last steps see them.
struct Canvas : plat::Object, IMetaUICanvas {
    // Starts off, so a test that finds it on knows that a step switched it.
    bool interactable = false;
    void SetScrollPosToLeft() override {}
    void SetScrollPosToRight() override {}
    plat::Ref<plat::Promise<>> ScrollToPosition(float, plat::Ease) override { return {}; }
    void SetInteractable(bool on) override { interactable = on; }
    bool Interactable() const override { return interactable; }
    void SetOptionsInteractable(bool) override {}
    plat::Ref<IResourceContainer> ResourceContainerGroup() const override { return nullptr; }
};
struct Map : plat::Object, IMapView {
    // The one piece of state a test looks at; the events and the remaining methods are there to
    // satisfy the interface and do nothing.
    bool canOpen = false;
    plat::Event<plat::Ref<IEpisode>> episodeChanged;
    plat::Event<> turnStarted, turnEnded;
    plat::Event<bool> animation;
    plat::Event<plat::Ref<IEpisode>>& OnEpisodeChanged() override { return episodeChanged; }
    plat::Event<>& OnPageTurnStarted() override { return turnStarted; }
    plat::Event<>& OnPageTurnEnded() override { return turnEnded; }
    plat::Event<bool>& OnMapAnimation() override { return animation; }
    bool IsVisible() const override { return true; }
    IPlayerMarker* PlayerMarker() const override { return nullptr; }
    void SetBlockAnimation(bool) override {}
    void SetAllowManualPageChanges(bool) override {}
    void SetAllowLevelAccess(bool) override {}
    bool IsAnimating() const override { return false; }
    void SetCanOpenLevel(bool on) override { canOpen = on; }
    bool CanOpenLevel() const override { return canOpen; }
    bool IsProgressVisible(int) const override { return false; }
    plat::Transform* GetNodeTransform(const plat::Ref<LevelMeta>&) const override { return nullptr; }
    plat::Transform* GetButtonTransform(const plat::Ref<LevelMeta>&) const override { return nullptr; }
    bool CurrentPageHasLevel(const plat::Ref<LevelMeta>&) const override { return false; }
};

struct View : kestrel::context::GameContextView {
    plat::Ref<kestrel::io::ResourceManager> ResourceManager() const override { return {}; }
    plat::Ref<kestrel::context::ICoroutineStarter> CoroutineStarter() const override { return {}; }
};

// Binds the runner and a sequence of steps, in order, as the meta scene does.
template <class... Events>
struct StartupContext : kestrel::context::GameContext {
    using GameContext::GameContext;
    // Bound to this very context, so the events it registers land in the same injector as the
    // services below.
    MetaStartupBinder binder{*this};
    // This and the next member stay empty until Launch fills them, which must happen before the
    // bindings are made.
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<CountdownService> countdowns;
    plat::Ref<Canvas> canvas = plat::New<Canvas>();
    plat::Ref<Map> map = plat::New<Map>();
    PlayerPromise player;

  protected:
    void DoMapBindings() override {
        Bind<kestrel::context::ICoroutineStarter>().ToValue(plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        Bind<kestrel::util::ICountdownService>().ToValue(plat::Ref<kestrel::util::ICountdownService>(countdowns));
        Bind<IMetaUICanvas>().ToValue(plat::Ref<IMetaUICanvas>(canvas));
        Bind<IMapView>().ToValue(plat::Ref<IMapView>(map));
        // A singleton, so the runner and the test see the same device data object when both ask
        // for the interface.
        Bind<ILocalDeviceData>().template To<LocalDeviceData>().ToSingleton();
        // An empty promise is not bound at all, which lets most of the tests run without a player
        // record.
        if (player) Bind<plat::Promise<SyncedPlayer>>().ToValue(player);
        // Installs the runner's own bindings before any step is added. The fold below goes from
        // left to right, so the order of the template arguments is the order in which the steps
        // are bound and run.
        binder.Install();
        (binder.BindEvent<Events>(), ...);
    }
};

class MetaStartupTest : public testing::Test {
  protected:
    void SetUp() override {
        // The journal and the frame number are static and outlast the fixture, so both are reset
        // by hand.
        Journal().clear();
        Step::frame = 0;
        dataDir = std::filesystem::temp_directory_path() / ("harrowdel-meta-startup-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        plat::SetDataDirectory(dataDir);
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        root = plat::GameObject::Create("Meta");
        starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        view = root->AddComponent<View>();
        // Counts on the same clock as the engine, so a tracked wait and its three-second limit are
        // measured alike.
        countdowns = plat::New<CountdownService>(nullptr, [this] { return now; });
        // Collects warnings and errors alone, so ordinary log lines cannot shift the entries a
        // test looks up by position.
        sink = plat::AddLogSink([this](const plat::LogRecord& record) {
            if (record.level >= plat::LogLevel::Warning) logged.push_back(record.message);
        });
    }
    void TearDown() override {
        // The sink's lambda points at this fixture and must be gone before the fixture is
        // destroyed.
        plat::RemoveLogSink(sink);
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
    // What the device's local data holds now, read as the next start would.
    std::vector<std::string> StoredIssueLines() {
        // A fresh object knows nothing of the running one, so what it returns was really written
        // to the data directory.
        auto stored = plat::New<LocalDeviceData>();
        stored->PostConstruct();
        std::vector<std::string> lines;
        stored->GetMetaStartupIssueLogs(lines);
        return lines;
    }

    // Builds a context whose steps are the template arguments and sets the runner going. The
    // returned reference gives the test access to the context's fakes and services. No frame has
    // been played on return, so nothing is in the journal yet.
    template <class... Events>
    plat::Ref<StartupContext<Events...>> Launch(PlayerPromise player = {}) {
        auto context = plat::New<StartupContext<Events...>>(plat::Ref<kestrel::context::GameContextView>(view));
        context->player = player;
        context->starter = starter;
        context->countdowns = countdowns;
        // The members above are filled by now, because starting the context makes the bindings
        // that read them.
        view->SetContext(plat::Ref<plat::Context>(context));
        context->Start();
        context->Launch();
        // Starts the sequence; from here on it advances only as Frames is called.
        context->template GetInstance<IMetaStartup>()->Execute();
        return context;
    }
    // Frames of 0.1 s; the countdowns run on the same clock.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 0.1;
            // Raised before the engine runs the frame, so the first frame played is 1 and the
            // steps log the number of the frame they run in.
            ++Step::frame;
            engine->Frame();
            // The countdowns are not driven by the engine, so the same 0.1 s is passed to them by
            // hand.
            countdowns->Update(0.1f);
        }
    }
    template <class C>
    void RunToEnd(C& context, int limit = 400) {
        auto completed = context->template GetInstance<IMetaStartup>()->Completed();
        // Stops as soon as the promise is settled. The limit of 400 frames, or 40 s of test time,
        // turns a start-up that hangs into a failure instead of an endless loop.
        for (int i = 0; i < limit && completed->IsPending(); ++i) Frames(1);
        ASSERT_TRUE(completed->IsResolved());
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<plat::GameObject> root;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<View> view;
    plat::Ref<CountdownService> countdowns;
    std::vector<std::string> logged;
    int sink = 0;
    std::filesystem::path dataDir;
};

TEST_F(MetaStartupTest, EventsRunOneAfterAnotherInBindingOrderEachAtLeastAFrame) {
    auto context = Launch<First, Quick, Last, After>();
    EXPECT_TRUE(Journal().empty());  // the runner's first step is a frame's wait
    RunToEnd(context);
    // Frame 1 moves the logs, each event waits a frame before it starts, and ends in its first step unless it waits.
    // One that waits sees the next start a frame after its end, not two.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"First start 2", "First end 2", "Quick start 3", "Quick end 3",
                                                   "Last start 4", "Last end 6", "After start 7", "After end 7"}));
    auto events = context->template GetInstance<MetaStartupEvents>();
    ASSERT_EQ(events->size(), 4u);
    // Finished steps remain in the list, so it still holds all four, with none of them running.
    for (auto& event : *events) EXPECT_FALSE(event->Running());
}

TEST_F(MetaStartupTest, OnlyATrackedWaitOverThreeSecondsLeavesAnIssueLineUntilTheStartUpCompletes) {
    auto context = Launch<Almost, Slow, Quick>();
    auto completed = context->template GetInstance<IMetaStartup>()->Completed();
    // Almost waits 2.9 s tracked and writes nothing; Slow's line is on the device 3 s into its wait.
    while (StoredIssueLines().empty() && completed->IsPending()) Frames(1);
    // Being the only line, it also proves that Almost, which ran first, left none.
    EXPECT_EQ(StoredIssueLines(), std::vector<std::string>{"Slow/slow"});
    // Searching backwards from position 0 tests whether the entry begins with this text, which
    // leaves the frame number out of the comparison. Had Slow finished, its end line would be
    // last.
    EXPECT_EQ(Journal().back().rfind("Slow start", 0), 0u) << "written while Slow still waits";
    RunToEnd(context);
    // Completing the start-up clears the lines from the device, so what the next start finds there
    // comes from a start-up that never completed.
    EXPECT_TRUE(StoredIssueLines().empty());
    // No countdown is left behind, whether the wait ended before the limit, as in Almost, or after
    // it, as in Slow.
    EXPECT_EQ(countdowns->CounterCount(), 0u);
    EXPECT_TRUE(context->template GetInstance<ILocalDeviceData>()->HasAccessedMeta());
}

TEST_F(MetaStartupTest, AStepThatThrowsIsLoggedAndTheHudStillComesOn) {
    // Set up before the launch, so it is already watching when the step throws.
    plat::ExpectLoggedError expected("Broken failed");
    auto context = Launch<Broken, HudOn>();
    RunToEnd(context);
    EXPECT_TRUE(context->canvas->interactable);
    EXPECT_TRUE(context->map->canOpen);
    // Guards the access to the first entry below, which would be out of bounds on an empty list.
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("Broken failed and was skipped (error: boom)"), std::string::npos);
}

TEST_F(MetaStartupTest, LinesOfAStartUpThatNeverCompletedMoveIntoThePlayerRecordKeepingTheNewestFive) {
    {
        // Plays the part of an earlier start that was cut off: it writes two lines to the device
        // and is gone before the new context is made.
        auto previous = plat::New<LocalDeviceData>();
        previous->PostConstruct();
        previous->RecordMetaStartupIssueLog("SocialStartup/social");
        previous->RecordMetaStartupIssueLog("QuestStartup/-");
    }
    auto record = std::make_shared<Player>();
    record->metaStartupIssueLogs = std::vector<std::string>{"a", "b", "c", "d"};
    auto synced = plat::New<kestrel::sync::Syncable<Player>>();
    synced->Initialize(record);
    auto player = plat::MakePromise<SyncedPlayer>();
    // Resolved before the launch, so the runner finds the record at once and can move the lines in
    // its first frame.
    player->Resolve(SyncedPlayer(synced));
    auto context = Launch<Quick>(player);
    // One frame is enough, as the lines are moved before the first step starts in frame 2.
    Frames(1);
    EXPECT_EQ(record->metaStartupIssueLogs,
              (std::vector<std::string>{"b", "c", "d", "SocialStartup/social", "QuestStartup/-"}));
    // The lines are moved and not copied; otherwise the next start would add them to the record
    // again.
    EXPECT_TRUE(StoredIssueLines().empty());
    // The changed record is marked for saving, though nothing has been sent yet.
    EXPECT_TRUE(synced->SavePending());
}

TEST(MetaStartupIssueLogs, LinesNameTheClassAndIdAndTheRecordKeepsTheNewestFive) {
    EXPECT_EQ(MetaStartupIssueLine("SocialStartup", "social"), "SocialStartup/social");
    // An empty id is written as "-", so there is always something after the slash.
    EXPECT_EQ(MetaStartupIssueLine("QuestStartup", ""), "QuestStartup/-");
    std::vector<std::string> record{"a", "b", "c", "d"};
    // Six lines in all, so one is cut from the front and the new ones stay last.
    AppendIssueLogs(record, {"e", "f"});
    EXPECT_EQ(record, (std::vector<std::string>{"b", "c", "d", "e", "f"}));
    std::vector<std::string> empty;
    AppendIssueLogs(empty, {"x"});
    EXPECT_EQ(empty, std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace Harrowdel
