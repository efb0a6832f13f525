// The player loader against the stand-in server: a new account gets a new player from the initial record, failed
// loads are tried again after 1, 2 and 3 seconds, records below 2.0.0 are replaced, a refused token ends the
// retries, a refused tag restarts the game, and the published record moves a finished normal mode to hard mode.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/data/episode_feature.h"
#include "game/data/game_settings.h"
#include "game/player/sync/player_loader.h"
#include "game/player/sync/player_modifications.h"
#include "game/player/sync/player_state_bindings.h"
#include "platform/doc/asset_database.h"
#include "server/store.h"
#include "sync_fixture.h"
#include "tests/support/assert_filled.h"

namespace Harrowdel::testing {
namespace {

using sync::Syncable;

// HARROWDEL_ROOT names the directory that holds content; without it the test must be started from
// that directory.
std::filesystem::path Root() {
    const char* root = std::getenv("HARROWDEL_ROOT");
    return root ? std::filesystem::path(root) : std::filesystem::current_path();
}

plat::Ref<LevelMeta> MakeLevel(const std::string& name, bool playDisabled = false) {
    auto level = plat::New<LevelMeta>();
    level->level.handle = "layouts/" + name;
    level->isPlayDisabled = playDisabled;
    return level;
}

// A mode of `levels` playable levels closed by a level that cannot be played.
plat::Ref<EpisodeFeature> MakeEpisode(const std::string& key, int levels) {
    auto episode = plat::New<EpisodeFeature>();
    episode->info.key = key;
    episode->includeIntoEpisodeList = true;
    episode->pages.resize(1);
    episode->backgroundBlurred.handle = "sprites/forest_ruin_blurred";
    // MakeEpisode("E01", 3) yields E01_1, E01_2, E01_3 and then E01_closed, so the closed level
    // sits at index 3. That is the entry a player with three completed levels would meet next in
    // this mode.
    for (int i = 1; i <= levels; ++i) episode->levels.push_back(MakeLevel(key + "_" + std::to_string(i)));
    episode->levels.push_back(MakeLevel(key + "_closed", true));
    return episode;
}

// Both the owner of the signal's listener and the place where its last arguments are kept.
struct Signalled : plat::Object {
    int count = 0;
    EpisodeRef episode;
    LevelRef level;
};

class PlayerLoaderTest : public SyncFixture {
  protected:
    void SetUp() override {
        SyncFixture::SetUp();
        resources->SetPackagedAssets(&packaged);
        auto episodes = plat::MakePromise<std::vector<EpisodeRef>>();
        episodeList = plat::New<EpisodeList>(episodes, plat::Ref<kestrel::io::IRootResourceManager>(resources));
        normal = MakeEpisode("E01", 3);
        hard = MakeEpisode("E01Nightmare", 2);
        tutorial = MakeEpisode("E00Tutorial", 2);
        episodes->Resolve({EpisodeRef(tutorial), EpisodeRef(normal), EpisodeRef(hard)});
        // The initial record looks like a played account on purpose. A new player keeps some of it
        // (energy 30, logins counted on from 4) and has the rest reset (levels completed from 7 to
        // 0, mode from Normal to Tutorial), so the tests can tell copied fields from reset ones.
        initial = std::make_shared<Player>();
        initial->logins = 4;
        initial->energy = 30;
        initial->progression.LevelsCompleted = 7;
        initial->progression.mode = ProgressionMode::Normal;
        synced = NewSyncable<Player>();
        loader = NewLoader();
    }
    // The loader is tied to whatever synced holds at the time of the call, so a test that replaces
    // synced has to call this afterwards. Both result promises are new as well, and the fixture's
    // result and syncableResult then refer to the latest loader's.
    plat::Ref<PlayerLoader> NewLoader() {
        auto made = plat::New<PlayerLoader>();
        made->initialPlayer.Set(initial);
        made->player.Set(plat::Ref<sync::ISyncable<Player>>(synced));
        made->resultPromise.Set(result = plat::MakePromise<std::shared_ptr<Player>>());
        made->syncableResultPromise.Set(syncableResult = plat::New<SyncablePlayerPromise>());
        made->episodeList.Set(plat::Ref<IEpisodeList>(episodeList));
        made->playerLevelInitialized.Set(signal);
        made->authenticationService.Set(plat::Ref<network::IAuthenticationService>(auth));
        made->coroutineStarter.Set(plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
        made->appResumer.Set(plat::Ref<IAppResumeController>(restart));
        signal->AddListener(seen.Get(), [this](EpisodeRef episode, LevelRef level) {
            ++seen->count;
            seen->episode = episode;
            seen->level = level;
        });
        return made;
    }
    // Stores a record on the server as another device would have.
    void Seed(const std::function<void(Player&)>& change) {
        // Loading first takes over the server's current tag and data, so the save is accepted and
        // the change builds on what is stored. On an empty server the load finds nothing and the
        // save creates the record.
        auto writer = NewSyncable<Player>();
        Settle(writer->Load(nullptr));
        change(*writer->Data());
        auto write = writer->SaveNow(nullptr);
        Settle(write);
        ASSERT_TRUE(write->IsResolved()) << write->Failure().What();
    }

    // The resource manager is given this object's address. Members are destroyed in reverse order,
    // so declaring it first keeps it alive until the fixture has let go of the manager.
    plat::AssetDatabase packaged{Root() / "content"};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    plat::Ref<EpisodeList> episodeList;
    plat::Ref<EpisodeFeature> normal, hard, tutorial;
    std::shared_ptr<Player> initial;
    plat::Ref<Syncable<Player>> synced;
    plat::Ref<PlayerLoader> loader;
    plat::Ref<plat::Promise<std::shared_ptr<Player>>> result;
    plat::Ref<SyncablePlayerPromise> syncableResult;
    plat::Ref<PlayerLevelInitializedSignal> signal = plat::New<PlayerLevelInitializedSignal>();
    plat::Ref<Signalled> seen = plat::New<Signalled>();
};

TEST_F(PlayerLoaderTest, AnEmptyServerGivesANewPlayerFromTheInitialRecordWhichTheFirstSaveStores) {
    // Creating a player is logged as an error even for a new account, so the message has to be
    // announced before the load.
    plat::ExpectLoggedError expected("[PlayerLoader] Player state not found from server, creating new player.");
    auto load = loader->Load();
    Settle(load);
    ASSERT_TRUE(load->IsResolved());
    EXPECT_EQ(expected.Seen(), 1);
    std::shared_ptr<Player> player = synced->Data();
    // The loader must work on a copy: changing the shared initial record would carry one player's
    // progress into the next new player. The check for 7 further down looks at the same thing from
    // the other side.
    EXPECT_NE(player.get(), initial.get()) << "the packaged record stays as it was";
    EXPECT_EQ(player->Id, databaseId->Data());
    EXPECT_EQ(player->clientVersion, GameSettings::Version());
    EXPECT_EQ(player->spending.status, PlayerSpendingStatus::NonSpender);
    EXPECT_EQ(player->progression.mode, ProgressionMode::Tutorial);
    EXPECT_EQ(player->progression.LevelsCompleted, 0);
    EXPECT_EQ(player->progression.hardModeProgress, -1);
    EXPECT_EQ(player->energy, 30);
    EXPECT_TRUE(synced->IsLoaded());
    EXPECT_EQ(initial->progression.LevelsCompleted, 7);

    // Load() only fills the synced record. The promise and the level signal are served by this
    // separate call, which has to wait until the load has resolved.
    loader->DispatchResults();
    ASSERT_TRUE(result->IsResolved());
    EXPECT_EQ(std::get<0>(result->Result()).get(), player.get());
    EXPECT_EQ(player->logins, 5);
    EXPECT_EQ(seen->count, 1);
    // Compared by address through an EpisodeRef built the same way, which shows that the signal
    // carries the tutorial itself.
    EXPECT_EQ(seen->episode.Get(), EpisodeRef(tutorial).Get());

    // Nothing is on the server up to here. The record counts as loaded without having a stored
    // copy, and its first save must still be accepted.
    auto save = synced->SaveNow(nullptr);
    Settle(save);
    ASSERT_TRUE(save->IsResolved()) << save->Failure().What();
    auto reader = NewSyncable<Player>();
    Settle(reader->Load(nullptr));
    EXPECT_EQ(reader->Data()->progression.mode, ProgressionMode::Tutorial);
    EXPECT_EQ(reader->Data()->logins, 5);
}

TEST_F(PlayerLoaderTest, FailedLoadsAreTriedAgainAfterOneTwoAndThreeSeconds) {
    plat::ExpectLoggedError expected("[PlayerLoader] Failed to load player state from server");
    // The fourth request gets through and finds no record, so the load ends by creating a player
    // and logs this message too.
    plat::ExpectLoggedError missing("[PlayerLoader] Player state not found");
    // Three failures give the pauses of 1, 2 and 3 seconds; the fourth request is answered
    // normally.
    Faults().FailRequests(500, 3, "/v1/sync/Player");
    // The pause runs from a failure to the next request.
    std::vector<double> failures, arrivals;
    int sink = plat::AddLogSink([&](const plat::LogRecord& record) {
        // The time is the fixture's virtual clock, the same one that stamps the arrivals, so the
        // two can be subtracted.
        if (record.message.starts_with("[PlayerLoader] Failed to load")) failures.push_back(now);
    });
    auto load = loader->Load();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Read after each frame, so that the request of the frame that settles the load is counted too.
    auto countArrivals = [&] {
        if (Faults().Requests("/v1/sync/Player") > static_cast<int>(arrivals.size())) arrivals.push_back(now);
    };
    // Called once before the loop so that a request sent by Load() itself is stamped with the time
    // before the first frame.
    countArrivals();
    // The limit is in real time and ends the loop if the load never settles; the assertion after
    // it then fails instead of the test hanging.
    while (load->IsPending() && std::chrono::steady_clock::now() < deadline) {
        Frame(0.01);
        countArrivals();
        // The server answers in real time: a short real pause per virtual frame keeps a busy machine's slow answer
        // from reading as a longer retry pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    plat::RemoveLogSink(sink);
    ASSERT_TRUE(load->IsResolved());
    // Both sizes are asserted before the loop below, which reads arrivals up to index 3.
    ASSERT_EQ(arrivals.size(), 4u);
    ASSERT_EQ(failures.size(), 3u);
    std::string gaps;
    for (std::size_t i = 0; i < failures.size(); ++i) {
        // Failure i is paired with request i + 1. For i = 0 the second request must come 1 to 1.2
        // seconds after the first failure, for i = 2 the fourth one 3 to 3.2 seconds after the
        // third. The thousandth allows for rounding in the summed frame times.
        double gap = arrivals[i + 1] - failures[i];
        gaps += fmt::format("{:.2f} ", gap);
        EXPECT_GE(gap, double(i + 1) - 0.001) << i;
        EXPECT_LT(gap, double(i + 1) + 0.2) << i;
    }
    std::printf("pauses before the player loads: %s\n", gaps.c_str());
    EXPECT_EQ(expected.Seen(), 3);
    EXPECT_EQ(loader->RetryDelay(), 4.0f) << "a fourth failure would wait 4 seconds";
}

// A stored record that does not read is the player's progress all the same: the loader tries again and never puts a
// new player in its place.
TEST_F(PlayerLoaderTest, AStoredRecordThatDoesNotReadIsTriedAgainAndNeverReplaced) {
    // A proper record has to exist first, because the UPDATE below only changes a row that is
    // already there.
    Seed([](Player& stored) { stored.clientVersion = GameSettings::Version(); });
    // JSON that breaks off in the middle of a value, so it cannot be parsed although its beginning
    // looks like a player.
    const std::string damaged = R"({"logins": 12, "energy": tr)";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "server.db").string().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE records SET body = ? WHERE name = 'Player'", -1, &update, nullptr),
                  SQLITE_OK);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        sqlite3_bind_text(update, 1, damaged.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        // The statement is finalized before the connection is closed; sqlite3_close refuses to
        // close while one is still open.
        sqlite3_finalize(update);
        // Exactly one row must have changed. With none, the loader would read the healthy record
        // and the test would prove nothing.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
    plat::ExpectLoggedError unreadable("[Client] GET: /v1/sync/Player answered a body that cannot be read");
    plat::ExpectLoggedError failed("[PlayerLoader] Failed to load player state from server");
    plat::ExpectLoggedError created("[PlayerLoader] Player state not found");
    auto load = loader->Load();
    // With pauses of 1, 2 and 3 seconds up to four attempts fit into 8 virtual seconds. Two are
    // enough below, since the answers take real time.
    RunFor(8.0, 0.05);
    EXPECT_TRUE(load->IsPending());
    EXPECT_GE(unreadable.Seen(), 2) << "the load is tried again";
    // Each unreadable answer leads to one failure in the loader, so the two counts have to agree.
    EXPECT_EQ(failed.Seen(), unreadable.Seen());
    EXPECT_EQ(created.Seen(), 0);
    EXPECT_TRUE(result->IsPending()) << "no player was published";
    // Read from the database directly: a load through the client would fail on this body and could
    // not show whether it is unchanged.
    auto body = server::Store((folder / "server.db").string()).Get(auth->DataBaseId().value_or(""), "Player", "");
    ASSERT_FILLED(body);
    EXPECT_EQ(body->body, damaged) << "the stored record was overwritten";
}

TEST_F(PlayerLoaderTest, ARecordBelowTwoIsReplacedAndOneOfTwoIsKeptUnderThisAccountsId) {
    struct Case {
        AppVersion version;
        bool replaced;
    };
    // The second case lies exactly on the limit: 2.0.0 itself is kept, only what is below it goes.
    for (Case c : {Case{AppVersion::Parse("1.9.5"), true}, Case{AppVersion::Parse("2.0.0"), false}}) {
        SCOPED_TRACE(c.version.ToString());
        Seed([&](Player& stored) {
            stored.clientVersion = c.version;
            // Another account's id, so both cases show that the loader puts this account's id into
            // the record, whether it keeps or replaces it.
            stored.Id = "someone-else";
            stored.progression.mode = ProgressionMode::Normal;
            stored.progression.LevelsCompleted = 12;
            stored.energy = 3;
        });
        synced = NewSyncable<Player>();
        loader = NewLoader();
        auto load = loader->Load();
        Settle(load);
        ASSERT_TRUE(load->IsResolved());
        std::shared_ptr<Player> player = synced->Data();
        EXPECT_EQ(player->Id, databaseId->Data());
        // A replaced record takes 0 levels and energy 30 from the new player; a kept one still has
        // the stored 12 and 3. The kept one also stays at version 2.0.0 after the load.
        EXPECT_EQ(player->progression.LevelsCompleted, c.replaced ? 0 : 12);
        EXPECT_EQ(player->energy, c.replaced ? 30 : 3);
        EXPECT_EQ(player->clientVersion, c.replaced ? GameSettings::Version() : c.version);
        EXPECT_FALSE(synced->ETag().empty()) << "the next save replaces the server's copy under its tag";
    }
}

TEST_F(PlayerLoaderTest, ARefusedTokenEndsTheRetriesAndARefusedTagRestartsTheGame) {
    plat::ExpectLoggedError failed("[PlayerLoader]");
    Faults().FailRequests(401, 1, "/v1/sync/Player");
    auto load = loader->Load();
    // Retries would have come after 1, 3, 6 and 10 seconds, so 12 seconds with a single request
    // show that none is scheduled.
    RunFor(12.0, 0.05);
    // The promise neither resolves nor fails, so code waiting for the player does not go on with a
    // missing one.
    EXPECT_TRUE(load->IsPending()) << "the restart logs in again and loads anew";
    EXPECT_EQ(Faults().Requests("/v1/sync/Player"), 1);
    EXPECT_EQ(restart->refreshes, 1);

    restart->refreshes = 0;
    Seed([](Player& stored) { stored.clientVersion = GameSettings::Version(); });
    // A new record and loader, in this order, for the second half; the first loader's promise is
    // still pending.
    synced = NewSyncable<Player>();
    loader = NewLoader();
    Settle(loader->Load());
    // Another device writes after this one loaded.
    Seed([](Player& stored) { stored.energy = 1; });
    auto save = synced->SaveNow(nullptr);
    Settle(save);
    ASSERT_TRUE(save->IsFailed());
    EXPECT_EQ(restart->refreshes, 1) << "only a new start loads the newer copy";
}

TEST_F(PlayerLoaderTest, AFinishedNormalModeMovesToHardModeWithItsFirstLevelOpen) {
    struct Case {
        int normal;
        int hardProgress;
        ProgressionMode mode;
        int hardAfter;
    };
    // E01 has three playable levels, so 3 means finished. Hard progress 1 is kept, -1 becomes 0 so
    // that the first hard level opens, and with 2 of 3 levels done nothing moves.
    for (Case c : {Case{3, 1, ProgressionMode::Hard, 1}, Case{3, -1, ProgressionMode::Hard, 0},
                   Case{2, -1, ProgressionMode::Normal, -1}}) {
        SCOPED_TRACE(fmt::format("normal {} hard {}", c.normal, c.hardProgress));
        Seed([&](Player& stored) {
            stored.clientVersion = GameSettings::Version();
            stored.progression.mode = ProgressionMode::Normal;
            stored.progression.LevelsCompleted = c.normal;
            stored.progression.hardModeProgress = c.hardProgress;
        });
        synced = NewSyncable<Player>();
        loader = NewLoader();
        Settle(loader->Load());
        // The progression is read only after this call, since it is the published record that has
        // to be in the right mode.
        loader->DispatchResults();
        const Progression& progression = synced->Data()->progression;
        EXPECT_EQ(progression.mode, c.mode);
        EXPECT_EQ(progression.hardModeProgress, c.hardAfter);
        ASSERT_TRUE(seen->level);
        // In the finished cases the entry after the third level of E01 is the closed one, so a
        // signal that still pointed into normal mode would fail here.
        EXPECT_FALSE(seen->level->IsPlayDisabled()) << "the next level can be played";
    }
}

TEST_F(PlayerLoaderTest, TheRootsBindingsLoadANewPlayerAndPublishIt) {
    plat::ExpectLoggedError expected("[PlayerLoader] Player state not found from server");
    // Only the services from outside are bound by hand; the loader, the synced record and the
    // promises come from BindPlayerState. The loader and record made in SetUp play no part.
    auto binder = plat::New<plat::InjectionBinder>();
    binder->Bind<IGameServer>().ToValue(plat::Ref<IGameServer>(gameServer));
    binder->Bind<kestrel::context::IRootCoroutineStarter>().ToValue(
        plat::Ref<kestrel::context::IRootCoroutineStarter>(starter));
    binder->Bind<network::IAuthenticationService>().ToValue(plat::Ref<network::IAuthenticationService>(auth));
    binder->Bind<IEpisodeList>().ToValue(plat::Ref<IEpisodeList>(episodeList));
    binder->Bind<PlayerLevelInitializedSignal>().ToValue(signal);
    binder->Bind<IAppResumeController>().ToValue(plat::Ref<IAppResumeController>(restart));
    // Bound under a name, which keeps the packaged record apart from the player that is loaded.
    binder->Bind<std::shared_ptr<Player>>("Initial").ToValue(initial);
    BindPlayerState(*binder, true);

    auto bound = binder->GetInstance<IPlayerLoader>();
    auto load = bound->Load();
    Settle(load);
    ASSERT_TRUE(load->IsResolved());
    bound->DispatchResults();
    // Asked for separately from the loader, yet already resolved: the loader and its consumers
    // must get the same promise instance, or the consumers would wait for ever.
    auto record = binder->GetInstance<plat::Promise<std::shared_ptr<Player>>>();
    ASSERT_TRUE(record->IsResolved());
    auto syncable = binder->GetInstance<kestrel::sync::ISyncable<Player>>();
    EXPECT_EQ(std::get<0>(record->Result()).get(), syncable->Data().get());
    EXPECT_EQ(std::get<0>(record->Result())->logins, 5);

    // The record's save routine runs from its construction: a deferred save is written within 10 seconds.
    syncable->Save(nullptr);
    RunFor(10.5);
    ASSERT_TRUE(Until([&] { return syncable->ETagFromLastSave(); }));
    // One load and one deferred save.
    EXPECT_EQ(Faults().Requests("/v1/sync/Player"), 2);
}

}  // namespace
}  // namespace Harrowdel::testing
