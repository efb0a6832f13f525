// harrowdel-drive: the same game off screen on a virtual clock, for tests and content checks.
//
//   harrowdel-drive [game options] [--seed N] [--player FILE] script FILE|-
//       (scripts may also start a level with a team: `level E01/Level03 Knight Wizard:5 Orc`)
//   harrowdel-drive [game options] check
//   harrowdel-drive [game options] [--seed N] monkey FRAMES [--progress normal|hard N] [--server-faults RATE]
//   harrowdel-drive [game options] sweep [--seeds N] [--first-seed N] [--levels PATTERN[,PATTERN]] [--settle-frames N]
//       [--random-teams | --team DIE...] [--course]
//   harrowdel-drive [game options] bench [--level PATTERN] [--frames N] [--rounds N]
//   harrowdel-drive [game options] [--seed N] economy [--levels N] [--attempts N] [--energy-minutes M] [--no-upgrades]
//       [--no-revives]
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "framework/util/random.h"
#include "game/data/journal_pages_check.h"
#include "game/data/live_texts_check.h"
#include "game/data/map_pages_check.h"
#include "game/data/short_ids_check.h"
#include "game/localization/lang.h"
#include "game/main/game_app.h"
#include "game/quests/quest_check.h"
#include "game/timed/patrols/patrol_feature_check.h"
#include "platform/content/template_instance.h"
#include "platform/core/log.h"
#include "platform/device/data_directory.h"
#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "tools/drive/bench_runs.h"
#include "tools/drive/economy_runs.h"
#include "tools/drive/fixed_roll.h"
#include "tools/drive/level_runs.h"
#include "tools/drive/level_verbs.h"
#include "tools/drive/monkey_runs.h"
#include "tools/drive/server_fault_schedule.h"

namespace {

std::string ReadScript(const std::string& file) {
    std::ostringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("cannot read the script " + file);
        text << in.rdbuf();
    }
    return text.str();
}

// A private folder for what the game stores, so a run never touches the player's own data. A folder that is named
// is kept after the run, so that the next run is the same device coming back.
struct ScratchDataDirectory {
    std::filesystem::path path;
    bool kept = false;
    explicit ScratchDataDirectory(const std::string& named) {
        if (!named.empty()) {
            path = named;
            kept = true;
            std::filesystem::create_directories(path);
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "harrowdel-drive-XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
            path = pattern;
        }
        plat::SetDataDirectory(path);
    }
    ~ScratchDataDirectory() {
        plat::SetDataDirectory({});
        if (kept) return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Loads every asset, resolves and instantiates every template, and runs a few frames so that they wake and start.
int Check(Harrowdel::GameApp& game, plat::Host& host) {
    plat::AssetDatabase& assets = game.Assets();
    // Each live-feature bundle is a folder whose references are its own, as the bundle loader reads it.
    // A bundle's key is its folder's name, and a handle with a key is looked up there; one without, in the
    // packaged content.
    const std::string bundles = "LiveFeatures/";
    std::map<std::string, std::unique_ptr<plat::AssetDatabase>> bundleFolders;
    std::error_code noFolder;
    for (const auto& entry : std::filesystem::directory_iterator(assets.DataDir() / bundles, noFolder))
        if (entry.is_directory())
            bundleFolders.emplace(entry.path().filename().string(),
                                  std::make_unique<plat::AssetDatabase>(entry.path()));
    plat::HandleRoots roots{.packaged = &assets, .bundle = [&](const std::string& key) -> plat::AssetDatabase* {
                                auto found = bundleFolders.find(key);
                                return found == bundleFolders.end() ? nullptr : found->second.get();
                            }};
    std::vector<plat::DocError> problems =
        plat::CheckContent(assets, [&](const std::string& path) { return !path.starts_with(bundles); }, roots);
    std::vector<std::string> bundleProblems;
    std::size_t files = 0;
    for (const std::string& path : assets.Paths()) files += !path.starts_with(bundles);
    for (auto& [key, bundle] : bundleFolders) {
        files += bundle->Paths().size();
        // Told with the bundle's folder in front, so that the place reads as a path under the data folder.
        for (const plat::DocError& problem :
             plat::CheckContent(*bundle, [](const std::string&) { return true; }, roots))
            bundleProblems.push_back(fmt::format("{}{}/{}", bundles, key, problem.what()));
    }
    // The map shows every level of its episodes, each on a page of its episode.
    std::vector<std::string> keys;
    for (auto& [key, bundle] : bundleFolders) keys.push_back(key);
    // ...and counts the occupants of a board by short id, one id to an occupant.
    std::vector<Harrowdel::BundleProblem> crossProblems = Harrowdel::CheckMapPages(assets, keys, roots.bundle);
    for (Harrowdel::BundleProblem& problem : Harrowdel::CheckShortIds(keys, roots.bundle))
        crossProblems.push_back(std::move(problem));
    for (const Harrowdel::BundleProblem& problem : crossProblems)
        bundleProblems.push_back(fmt::format("{}{}/{}", bundles, problem.bundle, problem.error.what()));
    // The quest records' own rules, with the texts their titles are looked up in.
    auto texts = plat::New<Harrowdel::Lang>();
    auto hasText = [&texts](const std::string& key) { return texts->HasKey(key); };
    for (const Harrowdel::BundleProblem& problem : Harrowdel::CheckQuests(keys, roots.bundle, hasText))
        bundleProblems.push_back(fmt::format("{}{}/{}", bundles, problem.bundle, problem.error.what()));
    // The patrols fit their panels and the reward dialog.
    for (const Harrowdel::BundleProblem& problem : Harrowdel::CheckPatrols(keys, roots.bundle))
        bundleProblems.push_back(fmt::format("{}{}/{}", bundles, problem.bundle, problem.error.what()));
    // The journal's story pages lie on the normal map's levels.
    for (const Harrowdel::BundleProblem& problem : Harrowdel::CheckJournalPages(keys, roots.bundle))
        bundleProblems.push_back(fmt::format("{}{}/{}", bundles, problem.bundle, problem.error.what()));
    // The live texts are whole in every language that the game counts as written.
    for (const Harrowdel::BundleProblem& problem : Harrowdel::CheckLiveTexts(keys, roots.bundle))
        bundleProblems.push_back(fmt::format("{}{}/{}", bundles, problem.bundle, problem.error.what()));
    int templates = 0;
    host.Engine().Scenes().Register("Check", [&](plat::Scene& scene) {
        for (const std::string& path : assets.Paths()) {
            try {
                if (path.starts_with(bundles) || !assets.IsTemplate(path)) continue;
                ++templates;
                plat::InstantiateTemplate(assets, path, {.scene = &scene});
            } catch (const plat::DocError& e) {
                problems.push_back(e);
            }
        }
    });
    host.Engine().Scenes().LoadScene("Check");
    plat::Driver driver(host, std::cout);
    driver.Frames(3);
    // Instantiating meets again what the check already found; each problem is told once.
    std::set<std::string> told;
    std::erase_if(problems, [&](const plat::DocError& e) { return !told.insert(e.what()).second; });
    for (const plat::DocError& problem : problems) std::cout << problem.what() << '\n';
    for (const std::string& problem : bundleProblems) std::cout << problem << '\n';
    int errors = driver.ErrorsLogged();
    std::size_t count = problems.size() + bundleProblems.size();
    bool ok = count == 0 && errors == 0;
    std::cout << fmt::format("check: {}, {} content files, {} templates, {} problems, {} errors logged\n",
                             ok ? "ok" : "FAILED", files, templates, count, errors);
    return ok ? 0 : 1;
}

}  // namespace

// A failure while the options are set up is reported as the run's own failures are.
int main(int argc, char** argv) try {
    CLI::App app{"Harrowdel off screen on a virtual clock: scripts, content checks and random play"};
    Harrowdel::GameOptions options;
    Harrowdel::AddGameOptions(app, options);
    std::uint64_t seed = 1;
    std::string player;
    app.add_option("--seed", seed, "seed of the random source and of monkey's input (default 1)");
    app.add_option("--player", player,
                   "start from this player record: its members are read over a new player's record, which is saved "
                   "on the server before the verb runs (not taken by monkey, which has --progress)")
        ->check(CLI::ExistingFile);
    std::string deviceDir;
    app.add_option("--device-dir", deviceDir,
                   "keep what the game stores on the device (its login, and the records of the stand-in server that "
                   "runs without --server) in this folder, and leave it there, so that the next run with it is the "
                   "same device coming back (default: a private folder, removed)");
    app.require_subcommand(1);
    // The game's options may also follow the verb.
    app.fallthrough();

    std::string scriptFile;
    CLI::App* script = app.add_subcommand("script", "play a script, a command a line");
    script->add_option("FILE", scriptFile, "the script, or - for standard input")->required();
    CLI::App* check = app.add_subcommand("check", "load all content and instantiate every template");
    Harrowdel::Drive::MonkeyOptions monkeyOptions;
    CLI::App* monkey = app.add_subcommand(
        "monkey",
        "random touches, keys, suspends and clock jumps. Fails on a logged error, a negative balance in the player "
        "record or a screen that does not change for two minutes of random input; a confirmed leave quits the game "
        "and starts it again. The error line a first start writes for its new player (\"[PlayerLoader] Player state "
        "not found from server\") is expected there and after the player deleted the account (a new login on the "
        "device), and only there. From a --progress record the monkey never confirms deleting the account, and a new "
        "login is a finding. Without --server the stand-in server runs in this process");
    monkey->add_option("FRAMES", monkeyOptions.frames, "frames to play")->required()->check(CLI::PositiveNumber);
    std::vector<std::string> monkeyProgress;
    monkey
        ->add_option("--progress", monkeyProgress,
                     "start from a returning player: normal|hard and the levels of that map won, as the script "
                     "verb progress")
        ->expected(2);
    monkey
        ->add_option("--server-faults", monkeyOptions.serverFaultsPerMinute,
                     "server faults begun in a minute of play, on average: failing requests (500, 503, 429), "
                     "silence, lost replies, maintenance; each cleared again after a few seconds. From a fault's "
                     "start to two minutes after it, the error lines that the game writes by design for a failed "
                     "exchange count as warnings: those of a failed login, a failed load of the player and a "
                     "purchase that could not be saved or verified (which the store keeps for the next start), "
                     "where the game cannot go on without the server and tries again: " +
                         Harrowdel::Drive::FaultReportsText() +
                         ". A failed save of the player record is never an error")
        ->check(CLI::NonNegativeNumber);
    monkey
        ->add_flag("--kept-record", monkeyOptions.keptRecord,
                   "play on from the returning player that --device-dir already holds (made by an earlier run with "
                   "the same folder, such as a script), as from a --progress record")
        ->excludes("--progress");
    Harrowdel::Drive::SweepOptions sweepOptions;
    CLI::App* sweep = app.add_subcommand(
        "sweep",
        "auto play through the levels: wins, losses and turns of each. Unless --team or --random-teams says "
        "otherwise, a map level plays the team a player who buys nothing would bring to it: the new player's first "
        "team, plus a die for each slot the player level reached by then has opened (every earlier level won once, "
        "at its energy cost times the experience per energy; the hard map after the whole normal map), drawn by the "
        "seed from the catalogue as free rolls bring them, every die at level 1 and evolution 1. A tutorial plays its "
        "own team");
    sweep->add_option("--seeds", sweepOptions.seeds, "play each level once per seed, 1 to N (default 1)")
        ->check(CLI::PositiveNumber);
    sweep->add_option("--first-seed", sweepOptions.firstSeed, "the first seed to play (default 1)")
        ->check(CLI::PositiveNumber);
    sweep->add_option("--levels", sweepOptions.levels,
                      "levels whose name or episode/name matches this glob (or one of several, separated by commas); "
                      "an episode kept off the maps, such as Trials, by episode/name only");
    sweep->add_option("--stall-frames", sweepOptions.stallFrames, "frames a level may run before it counts as stalled");
    sweep->add_option("--settle-frames", sweepOptions.settleFrames,
                      "frames between a game's result and the next level (default 10)");
    sweep->add_flag("--random-teams", sweepOptions.randomTeams,
                    "each game plays three dice drawn by its seed, each at an evolution from 1 to 5");
    sweep->add_option("--team", sweepOptions.team, "every game plays these dice, NAME[:EVOLUTION[:LEVEL]] each")
        ->excludes("--random-teams");
    sweep->add_flag("--course", sweepOptions.course,
                    "print each game's course, turn by turn, to compare two sweeps of the same seeds");
    Harrowdel::Drive::BenchOptions benchOptions;
    CLI::App* bench = app.add_subcommand("bench", "frame, load and memory figures, one `name value unit` a line");
    bench->add_option("--level", benchOptions.level, "the fullest board among the levels matching this glob");
    bench->add_option("--frames", benchOptions.frames, "frames measured with and without drawing (default 600)")
        ->check(CLI::PositiveNumber);
    bench->add_option("--rounds", benchOptions.rounds, "then rounds of map and level, memory after each (default 0)");
    bench->add_option("--frame-log", benchOptions.frameLog,
                      "writes each measured frame's processor time, part by part, with its draw calls, to this file");
    bench->add_option("--memory-map", benchOptions.memoryMap,
                      "writes the memory map, each mapping's resident pages with it, as at the map's memory figure");
    Harrowdel::Drive::EconomyOptions economyOptions;
    CLI::App* economy = app.add_subcommand(
        "economy",
        "a player who buys nothing, from a new record: the tutorials, then the next level of the normal map each "
        "time with auto play, paying the energy each game costs and, when it is short, waiting on the map while "
        "the clock runs on (the wait is counted apart from play); between games the gold, shards and free rolls won "
        "go on dice upgrades and the Wyrdlot, and the strongest dice fill the open slots. A lost level is tried "
        "again. Prints per game the virtual minutes, the wait, energy before and after, the player level, gold, "
        "diamonds, shards and the team's dice, then the totals. Fails on a stall, a logged error or a touch that "
        "found nothing to press, when a level is not won in its attempts, or when the energy ran short before "
        "--energy-minutes of play");
    economy->add_option("--levels", economyOptions.levels, "normal levels to win (default: the whole normal map)")
        ->check(CLI::NonNegativeNumber);
    economy->add_option("--attempts", economyOptions.attempts, "games a level may take (default 20)")
        ->check(CLI::PositiveNumber);
    economy->add_option("--stall-frames", economyOptions.stallFrames,
                        "frames a game may run before it counts as stalled");
    economy
        ->add_option("--energy-minutes", economyOptions.energyMinutes,
                     "minutes of play before which the energy must not run short (default 30)")
        ->check(CLI::NonNegativeNumber);
    bool noUpgrades = false;
    economy->add_flag("--no-upgrades", noUpgrades, "spend nothing between games: no dice upgrades, no Wyrdlot");
    bool noRevives = false;
    economy->add_flag("--no-revives", noRevives,
                      "decline every revive; otherwise a lost game is revived whenever the diamonds pay for it, and "
                      "the Wyrdlot takes only the diamonds beyond one revive's price");
    int frameRate = 60;
    app.add_option("--frame-rate", frameRate, "frames a second of the virtual clock (default 60)")
        ->check(CLI::PositiveNumber);
    int drawEvery = 1;
    app.add_option("--draw-every", drawEvery,
                   "draw one frame in N, and every screenshot; the others run the game without drawing (default 1)")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    try {
        std::vector<plat::ScriptCommand> commands;
        if (script->parsed())
            commands = plat::ParseScript(
                ReadScript(scriptFile),
                {Harrowdel::Drive::LevelVerb(), Harrowdel::Drive::AutoPlayVerb(), Harrowdel::Drive::ProgressVerb(),
                 Harrowdel::Drive::PresetVerb(), Harrowdel::Drive::FacesVerb(), Harrowdel::Drive::CriticalVerb()});

        kestrel::util::GlobalRandom().Seed(seed);
        kestrel::util::SetRunSeed(seed);
        ScratchDataDirectory scratch(deviceDir);
        // The stand-in server's records belong to the run's device too, not to the content folder, where they would
        // mix with the player's own saves and with those of other runs on the same content.
        options.serverDatabase = scratch.path / "server.db";
        const plat::HostOptions hostOptions{.title = "Harrowdel",
                                            .windowSize = options.window,
                                            .offscreen = true,
                                            .virtualClock = true,
                                            .targetFrameRate = frameRate,
                                            .drawEvery = drawEvery,
                                            .safeInsets = options.safeInsets};
        if (monkey->parsed()) {
            if (!player.empty()) throw std::runtime_error("--player: monkey starts from a new player or --progress");
            monkeyOptions.seed = seed;
            if (!monkeyProgress.empty()) {
                Harrowdel::ProgressionMode mode = Harrowdel::ProgressionMode::Normal;
                std::string wrong = Harrowdel::Drive::ParseProgress(monkeyProgress[0], monkeyProgress[1], mode,
                                                                    monkeyOptions.progressWon);
                if (!wrong.empty()) throw std::runtime_error("--progress: " + wrong);
                monkeyOptions.progressMode = mode;
            }
            return Harrowdel::Drive::Monkey(hostOptions, options, monkeyOptions, std::cout);
        }
        // A check tells its problems, warnings and errors, and on sound content its verdict alone: the start-up's
        // notes (where the stand-in server listens) are left out.
        if (check->parsed()) plat::SetLogLevel(plat::LogLevel::Warning);
        plat::Host host(hostOptions);
        Harrowdel::GameApp game(options, host);
        if (check->parsed()) return Check(game, host);

        game.Start();
        plat::Driver driver(host, std::cout);
        Harrowdel::Drive::AddLevelVerb(host, driver, game.Assets());
        Harrowdel::Drive::AddFixedRollVerbs(driver);
        if (!player.empty()) {
            const std::string wrong = Harrowdel::Drive::ReturnWithRecord(host, driver, ReadScript(player));
            if (!wrong.empty()) throw std::runtime_error("--player: " + wrong);
        }
        int status = 0;
        if (script->parsed()) {
            status = driver.RunScript(commands);
            std::cout << driver.Summary("script") << '\n';
        } else if (sweep->parsed()) {
            status = Harrowdel::Drive::Sweep(host, driver, game.Assets(), std::cout, sweepOptions);
        } else if (economy->parsed()) {
            economyOptions.upgrades = !noUpgrades;
            economyOptions.revives = !noRevives;
            economyOptions.seed = seed;
            status = Harrowdel::Drive::Economy(host, driver, game.Assets(), std::cout, economyOptions);
        } else if (bench->parsed()) {
            status = Harrowdel::Drive::Bench(host, driver, std::cout, benchOptions);
        }
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "harrowdel-drive: %s\n", e.what());
        std::printf("harrowdel-drive: FAILED, %s\n", e.what());
        return 1;
    }
} catch (const std::exception& e) {
    std::fprintf(stderr, "harrowdel-drive: %s\n", e.what());
    std::printf("harrowdel-drive: FAILED, %s\n", e.what());
    return 1;
}
