/*
 * Sets a running game up for scripts: it starts a chosen level with a chosen team, rewrites the
 * player record, or switches the running level's auto play. The script verbs are lambdas added to
 * the driver, and the record-changing ones share their last step with the two plain functions that
 * other programs call. That step saves the edited record, forces a restart and drives frames until
 * a new root holds a player. The waits advance the game themselves through the driver and give up
 * after a fixed number of frames. Success is an empty string, and a failure is a sentence to
 * print.
 */
#include "tools/drive/level_verbs.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/core/context_view.h"
#include "framework/engine/level_loader.h"
#include "game/app/app_resume_controller.h"
#include "game/app/app_root_context.h"
#include "game/data/dice_record.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/swipe_roller.h"
#include "game/player/json_adapter.h"
#include "game/player/sync/player_loader.h"
#include "game/titans/screens/titan_level_run.h"
#include "game/titans/titan_level.h"
#include "game/tutorials/tutorial.h"
#include "platform/doc/asset_database.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "tools/drive/level_play.h"
#if HARROWDEL_CHEATS
#include "game/cheats/player_progress_cheats.h"
#endif

namespace Harrowdel::Drive {

namespace {

using Clock = std::chrono::steady_clock;

// A titan board entered straight from the driver has no guild battle to take its titan's hit points from: the team's
// strength is read as any level's is, and the titan stands with the hit points of a first-tier titan.
class DriverTitanStrength : public plat::Object, public ILevelStrength {
  public:
    // Given both as the current and the maximum hit points, so the titan enters the fight at full
    // health.
    static constexpr int HitPoints = 20000;

    float CriticalChance() const override { return Lazy().CriticalChance(); }
    int Health() const override { return Lazy().Health(); }
    int Defence() const override { return Lazy().Defence(); }
    // Of the team's figures only the attack is converted, by the titan balancer; the others pass
    // through unchanged.
    int Attack() const override { return TitanLevelBalancer::TitanAttack(Lazy().Attack()); }
    float MonsterForceMultiplier() const override { return Lazy().MonsterForceMultiplier(); }
    int TitanHitPoints() const override { return HitPoints; }
    int TitanHitPointsMax() const override { return HitPoints; }
    int RecommendedTeamPower() const override { return Lazy().RecommendedTeamPower(); }
    int TeamPower() const override { return Lazy().TeamPower(); }

  private:
    // Made in the level scene on first use, over the level's own dice.
    const ILevelStrength& Lazy() const {
        // The level verb creates this object before the level loads, when the level's dice views
        // cannot be fetched yet, so the lookup waits for the first question. That question has to
        // come while the level scene is the active one, because its context is used here without a
        // check.
        if (!lazy_) {
            auto context = kestrel::context::GameContextView::ActiveSceneContext();
            plat::InjectionBinder& level = context->Injection();
            lazy_ = plat::New<LazyLevelStrength>(level.GetInstance<IMetaRecorder>(), level.GetInstance<IStatCounter>(),
                                                 level.GetInstance<LevelDiceViews>());
        }
        return *lazy_;
    }
    // Mutable because the const getters fill it on their first call; later calls reuse the same
    // object.
    mutable plat::Ref<LazyLevelStrength> lazy_;
};

// Saves the edited record on the server and restarts the game onto it; empty when it came back to the map.
// With toMap false, it returns once the new game has its player, wherever the record leads.
std::string SaveAndRestart(plat::Host& host, plat::Driver& driver, kestrel::sync::ISyncable<Player>& synced,
                           RestartTime* restart, bool toMap = true) {
    // This binder belongs to the game that is about to be replaced. It is used for the
    // ForceRestart call and not after it.
    plat::InjectionBinder& root = Root(host);
    bool saved = false;
    auto watcher = plat::GameObject::Create("ProgressSaveWatcher");
    // The callback writes to a local variable, so the watcher it is registered with is destroyed
    // right after the wait, on success and on timeout alike, before that variable goes out of
    // scope.
    synced.SaveNow(nullptr)->Then(watcher.Get(), [&saved] { saved = true; });
    // The save can only finish while the game runs, so the wait plays frames: 60 * 60 of them are
    // a minute at 60 frames a second.
    for (int frame = 0; frame < 60 * 60 && !saved; ++frame) driver.Frame();
    watcher->Destroy();
    if (!saved) return "the player record was not saved in a minute";
    // The restart builds a new root; the verb returns once it has loaded the player and shows the map.
    auto* before = host.Engine().Scenes().FindFirst<AppRootContextView>().Get();
    // Two clocks are read just before the restart: the steady clock for the real time it takes,
    // and the host's own for the time that passes in the game.
    const Clock::time_point restarted = Clock::now();
    const double clockAtRestart = host.Now();
    root.GetInstance<IAppResumeController>()->ForceRestart();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        driver.Frame();
        auto view = host.Engine().Scenes().FindFirst<AppRootContextView>();
        // A root can still be found while the old game is up, so it counts only when its address
        // differs from the one noted before the restart. The old pointer is compared and never
        // dereferenced. The caller's times are filled in only here, so a timeout leaves them as
        // they were.
        if (view && view.Get() != before && HasPlayer(host) && (!toMap || host.Engine().Scenes().IsLoaded("Meta"))) {
            if (restart) *restart = {SecondsSince(restarted), host.Now() - clockAtRestart};
            return {};
        }
    }
    return toMap ? "the game did not come back to the map in a minute" : "the game did not restart in a minute";
}

}  // namespace

std::string ReturnWithProgress(plat::Host& host, plat::Driver& driver, ProgressionMode mode, int won,
                               RestartTime* restart) {
    std::ostringstream told;
    if (!HasPlayer(host) && !EnterGame(host, driver, told)) return "no player: " + told.str();
    plat::InjectionBinder& root = Root(host);
    auto synced = root.TryGetInstance<kestrel::sync::ISyncable<Player>>();
    if (!synced || !synced->Data()) return "the game has no player record";
    auto list = root.GetInstance<IEpisodeList>();
    const int normalLevels = list->GetSlice(ProgressionMode::Normal).GetLevelCount(false);
    const int available = list->GetSlice(mode).GetLevelCount(false);
    // Checked before the first edit, so a count that is too high leaves the record untouched.
    // Winning exactly as many levels as the map has is allowed.
    if (won > available) return fmt::format("that map has {} levels; {} cannot be won", available, won);
    Player& record = *synced->Data();
    Progression& progression = record.progression;
    progression.FirstTimeFlowCompleted = true;
    progression.SetProgress(ProgressionMode::Tutorial, list->GetSlice(ProgressionMode::Tutorial).GetLevelCount(true));
    // With 40 normal levels, "hard 5" stores 40 for normal and 5 for hard, while "normal 5" stores
    // 5 for normal and leaves the hard progress as it was.
    progression.SetProgress(ProgressionMode::Normal, mode == ProgressionMode::Hard ? normalLevels : won);
    if (mode == ProgressionMode::Hard) progression.SetProgress(ProgressionMode::Hard, won);
    progression.SetMode(mode, false);
    // The map's lessons belong to a new player; a returning one has seen them.
    auto feature = root.GetInstance<plat::Promise<plat::Ref<ITutorialsFeature>>>();
    // The feature is used only if its promise has already resolved; nothing waits for it here, and
    // without it the completed lessons stay as they are.
    if (feature->IsResolved() && std::get<0>(feature->Result()))
        if (auto catalogue = plat::Cast<IAvailableTutorials>(std::get<0>(feature->Result())->Tutorials())) {
            std::vector<plat::Ref<ITutorial>> lessons;
            catalogue->GetMetaTutorials(lessons);
            for (const auto& lesson : lessons)
                if (lesson && !record.IsTutorialCompleted(lesson->TutorialName()))
                    record.completedTutorials.push_back(lesson->TutorialName());
        }

    // A returning player has seen the first offers and meets no new one, so that no offer dialog opens over the map
    // it comes back to.
    record.offers.hasHadOffersBefore = true;
    record.offers.firstTimeSetIndex = 9999;
    record.offers.poolBlockedUntil = {kestrel::util::kTicksPerDay * 800000, plat::DateTime::Kind::Utc};
    // Nor does the reward calendar open over it: today's slot is taken, and the booster was offered today.
    if (auto serverTime = root.TryGetInstance<kestrel::network::IServerTime>()) {
        // Raises the count to one at least and never lowers it: 0 becomes 1, and 4 stays 4.
        if (record.dailyReward.CollectedCount < 1) record.dailyReward.CollectedCount = 1;
        record.dailyReward.Collected = serverTime->CurrentMillis();
    }
    // The booster's time is taken from the device's local clock, unlike the calendar's above,
    // which comes from the server's.
    record.boosterLastPopupTime = DeviceLocalNow();

    return SaveAndRestart(host, driver, *synced, restart);
}

std::string ReturnWithRecord(plat::Host& host, plat::Driver& driver, const std::string& text) {
    std::ostringstream told;
    if (!HasPlayer(host) && !EnterGame(host, driver, told)) return "no player: " + told.str();
    plat::InjectionBinder& root = Root(host);
    auto synced = root.TryGetInstance<kestrel::sync::ISyncable<Player>>();
    if (!synced || !synced->Data()) return "the game has no player record";
    // The file's members are read over the game's own record, so what it leaves out (the login's ids among them)
    // stays as the server knows it.
    try {
        root.GetInstance<std::shared_ptr<IJson>>()->DeserializeInto(text, *synced->Data());
    } catch (const std::exception& e) {
        // Leaves before the save and the restart, so a text that fails to parse is not sent on
        // from here.
        return std::string("the record cannot be read: ") + e.what();
    }
    return SaveAndRestart(host, driver, *synced, nullptr);
}

std::string ParseProgress(const std::string& map, const std::string& count, ProgressionMode& mode, int& won) {
    if (map != "normal" && map != "hard") return "progress takes normal or hard, then a number of levels won";
    // The whole text must be one number: "12" gives 12, while "12x" stops early, "-3" parses but
    // is negative, and an empty or overflowing text sets the error. The outputs are written only
    // after every check, so a failure leaves the caller's values alone. The upper limit is not
    // tested here, since it depends on the map; ReturnWithProgress compares it with the level
    // count.
    int parsed = -1;
    auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), parsed);
    if (error != std::errc() || end != count.data() + count.size() || parsed < 0)
        return fmt::format("\"{}\" is not a number of levels won", count);
    mode = map == "hard" ? ProgressionMode::Hard : ProgressionMode::Normal;
    won = parsed;
    return {};
}

plat::ExtraVerb LevelVerb() {
    // One argument for the level and up to six more for the dice. The handlers index their
    // arguments without testing the count, so these bounds must stay in step with what they read.
    return {"level", 1, 7};
}

plat::ExtraVerb AutoPlayVerb() {
    return {"autoplay", 1, 1};
}

plat::ExtraVerb ProgressVerb() {
    return {"progress", 2, 2};
}

plat::ExtraVerb PresetVerb() {
    return {"preset", 1, 1};
}

// The handlers keep references to the host, the driver and the assets, so all three must outlive
// the verbs.
void AddLevelVerb(plat::Host& host, plat::Driver& driver, plat::AssetDatabase& assets) {
    driver.AddVerb("level", [&host, &driver, &assets](const plat::ScriptCommand& command) -> std::string {
        // The dice are checked before a player is made or a level looked up, so a mistyped name
        // fails without changing the game.
        std::vector<Harrowdel::Dice> team;
        for (std::size_t i = 1; i < command.args.size(); ++i) {
            std::string name;
            int figures[2] = {1, 1};
            if (!ParseDie(command.args[i], name, figures[0], figures[1]))
                return fmt::format("\"{}\" is not a die, NAME[:EVOLUTION[:LEVEL]] with evolution 1 to {}",
                                   command.args[i], Harrowdel::Dice::MaxEvolution);
            if (!assets.Exists("dice/" + name)) return fmt::format("there is no die called {}", name);
            // The two figures are passed in the opposite order to the one they were parsed in:
            // NAME:3:10 is read as evolution 3 and level 10, and handed over as 10, 3. The first
            // die is argument 1 and takes position 0.
            team.emplace_back(name, figures[1], figures[0], int(i - 1));
        }
        std::ostringstream told;
        if (!HasPlayer(host) && !EnterGame(host, driver, told)) return "no player: " + told.str();
        plat::InjectionBinder& root = Root(host);
        std::vector<PlayableLevel> found = FindLevel(root, command.args[0]);
        if (found.empty()) return fmt::format("no level is called {}", command.args[0]);
        // Episodes can share level names, so an ambiguous one is refused rather than settled by
        // search order.
        if (found.size() > 1)
            return fmt::format("{} levels are called {}; name the episode too", found.size(), command.args[0]);
        const PlayableLevel& playable = found.front();
        // A team named in the script wins over the level's own, which is only the fallback. The
        // emptiness test that follows also matters to the wait at the end, which an empty team
        // would satisfy at once.
        if (team.empty()) team = playable.level->DiceModels();
        if (team.empty()) return fmt::format("{} has no team of its own; name the dice", playable.name);

        // The titans' boards play as titan fights, with the fight's ender, recorder and end dialog.
        const bool titan = playable.name.rfind("titans/", 0) == 0;
        plat::Ref<LevelParameters> parameters =
            titan ? plat::Ref<LevelParameters>(plat::New<TitanLevelParameters>(playable.name))
                  : plat::New<LevelParameters>(plat::Ref<ILevelChallenge>(plat::New<DefaultChallenge>(false)), 1.0f,
                                               true, std::nullopt, std::nullopt);
        parameters->SetDice(team);
        if (titan) parameters->SetLevelStrength(plat::New<DriverTitanStrength>());
        auto meta = root.GetInstance<IMetaRecorder>();
        // The selection, with its dice and strength, has to be complete before the load begins,
        // because the level scene is built from what the meta recorder holds.
        meta->SelectLevel(titan ? LevelType::Titan : LevelType::Sagamap, playable.level, parameters, 0,
                          playable.episode);
        meta->SetIsEnteringLevel(true);
        root.GetInstance<kestrel::engine::IEngineLevelLoader>()->Load("LoadingScreen", false);

        // Until the tray holds the whole team.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            driver.Frame();
            // There is no level context while the loading screen is up, and the recorder may come
            // later than the context, so either one missing just means another frame.
            auto context = LevelContextNow(host);
            if (!context) continue;
            auto recorder = context->Injection().TryGetInstance<IGameRecorder>();
            if (recorder && recorder->Dice().size() >= team.size()) return {};
        }
        return fmt::format("{} did not start in a minute", playable.name);
    });
    driver.AddVerb("progress", [&host, &driver](const plat::ScriptCommand& command) -> std::string {
        ProgressionMode mode = ProgressionMode::Normal;
        int won = 0;
        // Parsed in full before the game is touched, so a bad argument neither makes a player nor
        // causes a restart.
        if (std::string wrong = ParseProgress(command.args[0], command.args[1], mode, won); !wrong.empty())
            return wrong;
        return ReturnWithProgress(host, driver, mode, won);
    });
    driver.AddVerb("preset", [&host, &driver, &assets](const plat::ScriptCommand& command) -> std::string {
#if HARROWDEL_CHEATS
        if (!assets.Exists(kProgressPresetsPath)) return "the content has no progress presets";
        auto presets = assets.LoadRecord<PlayerProgressCheats>(kProgressPresetsPath);
        presets->Load(assets);
        auto preset = presets->Find(command.args[0]);
        // The preset is looked up before a player is made, so an unknown name costs nothing.
        if (!preset) return fmt::format("there is no progress preset called \"{}\"", command.args[0]);
        std::ostringstream told;
        if (!HasPlayer(host) && !EnterGame(host, driver, told)) return "no player: " + told.str();
        plat::InjectionBinder& root = Root(host);
        auto synced = root.TryGetInstance<kestrel::sync::ISyncable<Player>>();
        if (!synced || !synced->Data()) return "the game has no player record";
        auto context = kestrel::context::GameContextView::ActiveSceneContext();
        // Services come from the active scene's context when there is one, and from the root
        // otherwise.
        ApplyFromNewPlayer(*preset, context ? context->Injection() : root, *synced->Data());
        // The map is not waited for, since a preset's record may lead the new game somewhere else;
        // a new root with a player is enough.
        return SaveAndRestart(host, driver, *synced, nullptr, false);
#else
        // The verb is still registered in such a build, so a script that uses it gets this reason
        // instead of an unknown verb.
        return "a release build has no progress presets";
#endif
    });
    driver.AddVerb("autoplay", [&host](const plat::ScriptCommand& command) -> std::string {
        const std::string& value = command.args[0];
        if (value != "on" && value != "off") return "autoplay takes on or off";
        auto context = LevelContextNow(host);
        if (!context) return "no level is running";
        // The cast gives null both when the level has no roller and when its roller lacks the auto
        // play interface, so one test covers the two.
        auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(context->Injection().TryGetInstance<ISwipeRoller>());
        if (!roller) return "this level's roller has no auto play";
        roller->SetAutoPlayEnabled(value == "on");
        return {};
    });
}

}  // namespace Harrowdel::Drive
