#include "tools/drive/monkey_runs.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>

#include "framework/backend/identity/credentials.h"
#include "framework/backend/platform/one_sdk_api.h"
#include "game/app/app_root_context.h"
#include "game/main/game_app.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/core/log.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"
#include "platform/doc/json.h"
#include "platform/drive/driver.h"
#include "platform/net/http_client.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "server/backend_server.h"
#include "tools/drive/level_verbs.h"
#include "tools/drive/server_fault_schedule.h"

namespace Harrowdel::Drive {

namespace {

// The player record the game holds now, or null while it has none (at the splash, during a restart).
plat::Ref<kestrel::sync::ISyncable<Player>> HeldRecord(plat::Host& host) {
    auto view = host.Engine().Scenes().FindFirst<AppRootContextView>();
    if (!view || !view->Root()) return {};
    auto synced = view->Root()->Injection().TryGetInstance<kestrel::sync::ISyncable<Player>>();
    return synced && synced->Data() ? synced : plat::Ref<kestrel::sync::ISyncable<Player>>();
}

// The user id of the login this device keeps, or empty while it keeps none.
std::string DeviceLogin() {
    std::optional<std::string> text = plat::ReadWholeFile(plat::DataDirectory() / "auth.json");
    if (!text) return {};
    kestrel::network::UserDataV1 login;
    try {
        plat::FromJson(*text, login);
    } catch (const std::exception&) {
        return {};
    }
    return login.userId;
}

// What in the record is below zero, or empty.
std::string NegativeBalance(const Player& record) {
    std::string found;
    auto check = [&](std::string_view what, long long value) {
        if (value < 0) found += fmt::format("{}{} {}", found.empty() ? "" : ", ", what, value);
    };
    check("gold", record.resources.Gold());
    check("diamonds", record.resources.Diamonds());
    check("energy", record.energy);
    check("free rolls", record.freeGachaRolls);
    for (const auto& die : record.dice)
        if (die) check(fmt::format("shards of {}", die->Type()), die->Shards());
    return found.empty() ? found : "negative balance in the player record: " + found;
}

// What the player has collected so far, each kind counted: quests claimed, calendar days, patrols out (one fewer
// when a patrol's chests are claimed), tournament legs scored. A change is a claim whose save may be on its way.
std::string Collections(const Player& record) {
    const auto out = record.patrolState ? std::ranges::count_if(*record.patrolState,
                                                                [](const PatrolState& p) { return p.IsActivated(); })
                                        : 0;
    return fmt::format("quests claimed {}, calendar days {}, patrols out {}, tournament scores {}",
                       record.quests.Claimed.size() + record.quests.DailyClaimed.size(),
                       record.dailyReward.CollectedCount, out, record.tournamentProgress.Scores().size());
}

// Whether these scenes (their names, a space between) hold a level's.
bool InLevel(std::string_view scenes) {
    for (std::size_t from = 0; from < scenes.size();) {
        std::size_t end = std::min(scenes.find(' ', from), scenes.size());
        if (scenes.substr(from, end - from) == "Main") return true;
        from = end + 1;
    }
    return false;
}

}  // namespace

int Monkey(const plat::HostOptions& hostOptions, GameOptions gameOptions, const MonkeyOptions& options,
           std::ostream& out) {
    // Each line as it comes, in step with the game's log on the other stream.
    out << std::unitbuf;
    std::unique_ptr<server::BackendServer> backend;
    // The clock asks the server's faults what they hold back for as long as the server lives.
    struct ForgetWithheld {
        ~ForgetWithheld() { plat::HttpClient::SetWithheldReplies(nullptr); }
    } forgetWithheld;
    if (gameOptions.server.empty()) {
        server::ServerSettings settings;
        backend = std::make_unique<server::BackendServer>((plat::DataDirectory() / "server.db").string(), settings);
        const int port = backend->Start();
        if (port < 0) {
            out << "monkey: FAILED, the stand-in server cannot listen on loopback\n";
            return 1;
        }
        // A silenced request is dropped after a few seconds rather than the server's minute, so that silence ends
        // with its fault and a held connection never outlives a run.
        backend->Faults().SetHoldLimit(std::chrono::seconds(5));
        // The virtual clock waits for the server's replies, but not for those that a fault holds back.
        plat::HttpClient::SetWithheldReplies([faults = &backend->Faults()] { return faults->Withheld(); });
        gameOptions.server = fmt::format("http://127.0.0.1:{}", port);
    } else if (options.serverFaultsPerMinute > 0) {
        out << "monkey: FAILED, server faults need the in-process server: leave out --server\n";
        return 1;
    }
    // A returning player's run never deletes the account, and a new login in it is a finding.
    const bool returning = options.progressMode || options.keptRecord;
    if (options.keptRecord && DeviceLogin().empty()) {
        out << "monkey: FAILED, --kept-record: the device folder holds no login; make the player there first\n";
        return 1;
    }
    std::optional<ServerFaultSchedule> faults;
    if (options.serverFaultsPerMinute > 0)
        faults.emplace(backend->Faults(), options.seed, options.serverFaultsPerMinute,
                       std::max(1, hostOptions.targetFrameRate), out);

    int played = 0;
    int starts = 0;
    int findings = 0;
    int errors = 0;
    int recordChecks = 0;
    const int errorsBefore = plat::LoggedErrorCount();
    auto recordFinding = [&](const std::string& what) {
        ++findings;
        out << fmt::format("monkey: frame {}: {}\n", played, what);
    };
    // A new player is made in memory and first written some time later; until the server has held it, each start
    // makes one again, and the loader says so as an error by design. Once the record came with an entity tag, the
    // same line is a record lost.
    bool recordOnServer = options.keptRecord;
    std::optional<plat::ExpectLoggedError> newPlayer;
    // Reads the record the game holds: whether the server has it now, and what of it is below zero.
    std::string tag;
    int tagsSeen = 0;
    std::string collected;
    // A new player may delete the account (the account dialog offers it): the game starts again under a new login,
    // whose player is new and not yet on the server, so the loader's line is expected again. A returning player's
    // run keeps its record throughout, so there the monkey never confirms the deletion, and a new login is a finding.
    std::string login;
    auto followLogin = [&](int atFrame) -> std::string {
        std::string now = DeviceLogin();
        if (now.empty() || now == login) return {};
        if (!login.empty()) {
            if (returning) {
                std::string lost =
                    fmt::format("the device has a new login ({} after {}): the returning player is gone", now, login);
                login = now;
                return lost;
            }
            out << fmt::format("monkey: frame {}: the device has a new login; its player starts new\n", atFrame);
            recordOnServer = false;
            tag.clear();
            if (!newPlayer) newPlayer.emplace("[PlayerLoader] Player state not found from server");
        }
        login = now;
        return {};
    };
    auto readRecord = [&](plat::Host& host, int atFrame) -> std::string {
        auto synced = HeldRecord(host);
        if (!synced) return {};
        // The tag of the copy the server last confirmed to the game, by a load or a save: what a stopped game must
        // find again when it comes back.
        if (!synced->ETag().empty() && synced->ETag() != tag) {
            tag = synced->ETag();
            ++tagsSeen;
            out << fmt::format("monkey: frame {}: record tag {}\n", atFrame, tag);
        }
        // A claim or a collection, written out as it lands in the record, so that a kill can follow it closely;
        // counted from the record the server gave this start, not the new one held until it came.
        if (std::string now = Collections(*synced->Data()); !synced->ETag().empty() && now != collected) {
            if (!collected.empty()) out << fmt::format("monkey: frame {}: collected: {}\n", atFrame, now);
            collected = std::move(now);
        }
        if (!synced->ETag().empty() && !recordOnServer) {
            recordOnServer = true;
            newPlayer.reset();
        }
        return NegativeBalance(*synced->Data());
    };
    // The scenes loaded, written out as they change: where the random input has taken the game. A start-up (the
    // boot screen and the splash alone) that has not ended after minutes of random input and of real time, the
    // server's faults long over, is a game that cannot be entered, even while its spinner keeps the screen moving.
    std::string scenesShown;
    int levelStarts = 0;
    int scenesSince = 0;
    auto scenesSinceTime = std::chrono::steady_clock::now();
    const int startUpFrames = 3 * 60 * std::max(1, hostOptions.targetFrameRate);
    auto followScenes = [&](plat::Host& host, plat::Driver& driver, int atFrame) -> std::string {
        std::string names;
        bool startUp = true;
        for (const auto& scene : host.Engine().Scenes().LoadedScenes()) {
            if (!scene) continue;
            names += (names.empty() ? "" : " ") + scene->Name();
            if (scene->Name() != "Boot" && scene->Name() != "Splash") startUp = false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (names != scenesShown) {
            if (InLevel(names) && !InLevel(scenesShown)) ++levelStarts;
            scenesShown = names;
            scenesSince = atFrame;
            scenesSinceTime = now;
            out << fmt::format("monkey: frame {}: scenes {}\n", atFrame, names);
            return {};
        }
        if (!startUp || atFrame - scenesSince < startUpFrames || now - scenesSinceTime < std::chrono::minutes(1))
            return {};
        const int stayed = atFrame - scenesSince;
        // One finding for one stretch.
        scenesSince = atFrame;
        scenesSinceTime = now;
        return fmt::format("the game has stayed in its start-up ({}) for {} frames; it shows:\n{}", names, stayed,
                           driver.Lookup().Tree());
    };
    while (played < options.frames) {
        if (!recordOnServer && !newPlayer) newPlayer.emplace("[PlayerLoader] Player state not found from server");
        // The channel SDK is one per process; each start gets a fresh one, as a new process would.
        if (OneSDK::OneSDKApi::Exists()) OneSDK::OneSDKApi::DestroyInstance();
        plat::Host host(hostOptions);
        GameApp game(gameOptions, host);
        game.Start();
        plat::Driver driver(host, out);
        if (starts == 0 && options.progressMode) {
            std::string failed = ReturnWithProgress(host, driver, *options.progressMode, options.progressWon);
            if (!failed.empty()) {
                out << "monkey: FAILED, the returning player was not made: " << failed << '\n';
                return 1;
            }
        }
        ++starts;
        collected.clear();
        plat::MonkeySettings settings;
        // Each start plays other input.
        settings.seed = options.seed + std::uint64_t(starts - 1) * 0x9e3779b97f4a7c15ULL;
        settings.firstFrame = played;
        // The account dialog's deletion would make a returning player's run a new player's.
        if (returning) settings.keepOff = {"DeleteAccountDialog/Content/Delete"};
        // The road into a level, a map's level button and then the pre-level dialog's play button, which the
        // touches would seldom follow to its end among the map's and the dialogs' other controls.
        settings.favour = {"LevelButton", "PrelevelDialog/Content/Frame/Bottom"};
        int frame = 0;
        settings.afterFrame = [&]() -> std::string {
            if (faults) faults->Step();
            if (std::string stuck = followScenes(host, driver, played + frame + 1); !stuck.empty()) return stuck;
            // Each frame: a new login is made and used within a few.
            if (std::string lost = followLogin(played + frame + 1); !lost.empty()) return lost;
            // Ten times a second of the game's clock.
            if (++frame % std::max(1, hostOptions.targetFrameRate / 10) != 0) return {};
            ++recordChecks;
            return readRecord(host, played + frame);
        };
        plat::MonkeyOutcome outcome = driver.RunMonkey(options.frames - played, settings);
        played += outcome.frames;
        findings += outcome.findings;
        if (std::string negative = readRecord(host, played); !negative.empty()) recordFinding(negative);
        if (!outcome.quit || outcome.closed) break;
        out << fmt::format("monkey: frame {}: the game quit; it starts again\n", played);
    }
    if (faults) faults->Clear();
    errors = plat::LoggedErrorCount() - errorsBefore;
    // A run that played no frame tried nothing.
    const bool ok = played > 0 && findings == 0 && errors == 0;
    out << fmt::format(
        "monkey: {}, {} frames, {} starts, {} levels entered, {} server faults ({} errors reported them), {} record "
        "checks, {} record tags, {} findings, {} errors logged\n",
        ok ? "ok" : "FAILED", played, starts, levelStarts, faults ? faults->Started() : 0,
        faults ? faults->ErrorsReportingFaults() : 0, recordChecks, tagsSeen, findings, errors);
    return ok ? 0 : 1;
}

}  // namespace Harrowdel::Drive
