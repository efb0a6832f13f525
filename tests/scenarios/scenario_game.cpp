#include "tests/scenarios/scenario_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/backend/identity/server_time.h"
#include "framework/backend/platform/one_sdk_api.h"
#include "game/app/app_resume_controller.h"
#include "game/app/meta/meta_startup.h"
#include "game/data/episode.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/meta/map/map_view.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "game/timed/calendar/calendar_dialog.h"
#include "game/tutorials/tutorial.h"
#include "platform/device/data_directory.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

std::string FirstWinScript(const std::string& language, bool goOn) {
    const bool zh = language == "zh";
    auto q = [](const char* text) { return std::string("\"") + text + "\""; };
    const std::string start = zh ? "开始游戏" : "Login/Play";
    const std::string open = q(zh ? "翻开这本书" : "Open the book");
    const std::string begin = q(zh ? "踏上旅程" : "Begin the journey");
    const std::string onward = q(zh ? "点击任意处继续" : "Tap anywhere to go on");
    std::string script = "allow \"[PlayerLoader] Player state not found from server\"\n";
    script += "wait " + start + "\ntap " + start + "\nwait " + open + "\ntap " + open + "\nframes 90\n";
    for (int i = 0; i < 3; ++i) script += "swipe Swiper left\nframes 60\n";
    script += "wait " + begin + "\ntap " + begin + "\nwait Hud/HealthBar\n";
    const std::string text = "\"Hud/PopDownText/PopDownText(Clone)\"";
    script += "wait " + text + "\nframes 90\ntap " + text + "\nframes 60\n";
    script += "wait " + text + "\nframes 90\nkey space\n";
    script += "wait " + text + "\nframes 90\ntap " + text + "\nframes 400\n";
    for (int i = 0; i < 3; ++i) script += "key space\nframes 400\n";
    script += "wait " + onward + "\n";
    if (goOn) script += "tap " + onward + "\n";
    return script;
}

ScenarioGame::ScenarioGame(const std::string& tag, const std::string& language, const std::string& server,
                           glm::ivec2 window, glm::vec4 safeInsets, std::filesystem::path dataDir)
    : folder_(std::filesystem::temp_directory_path() / ("harrowdel-" + tag + "-" + std::to_string(::getpid()))),
      language_(language),
      server_(server),
      window_(window),
      safeInsets_(safeInsets),
      dataDir_(std::move(dataDir)) {
    std::filesystem::remove_all(folder_);
    plat::SetDataDirectory(folder_);
    if (server_.empty()) {
        std::filesystem::create_directories(folder_);
        localServer_.emplace(
            plat::StartLocalServer(plat::ExecutableDirectory() / "harrowdel-server", folder_ / "server.db"));
        server_ = localServer_->url;
    }
    Launch();
}

void ScenarioGame::Launch() {
    // The channel SDK is one per process; each run starts from a fresh one, as a new process would.
    if (OneSDK::OneSDKApi::Exists()) OneSDK::OneSDKApi::DestroyInstance();
    // The checks read the game's state, not its pixels: one frame in sixteen is drawn, and every screenshot. A drawn
    // frame costs the software renderer some hundred times an undrawn one, so this rate is most of a game's time.
    host_ = std::make_unique<plat::Host>(plat::HostOptions{.windowSize = window_,
                                                           .offscreen = true,
                                                           .virtualClock = true,
                                                           .audio = false,
                                                           .drawEvery = 16,
                                                           .safeInsets = safeInsets_});
    GameOptions options;
    options.language = language_;
    options.server = server_;
    options.dataDir = dataDir_;
    game_ = std::make_unique<GameApp>(options, *host_);
    game_->Start();
    driver_ = std::make_unique<plat::Driver>(*host_, out_);
}

std::filesystem::path ScenarioGame::FullGuildServicesData(const std::string& tag) {
    const std::filesystem::path baked = plat::ExecutableDirectory() / "data";
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("harrowdel-" + tag + "-data-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::string integration = "Integration-China-Android.yaml";
    for (const auto& entry : std::filesystem::directory_iterator(baked))
        if (entry.path().filename() != integration)
            std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
    std::ifstream in(baked / integration);
    std::stringstream text;
    text << in.rdbuf();
    std::string yaml = text.str();
    const std::string off = "fullGuildServices: false";
    const auto at = yaml.find(off);
    if (at != std::string::npos) yaml.replace(at, off.size(), "fullGuildServices: true");
    std::ofstream(data / integration) << yaml;
    return data;
}

void ScenarioGame::Relaunch() {
    // The host never runs its quit, so nothing is saved on the way out: the run simply stops.
    driver_.reset();
    if (OneSDK::OneSDKApi::Exists()) OneSDK::OneSDKApi::DestroyInstance();
    game_.reset();
    host_.reset();
    Launch();
}

ScenarioGame::~ScenarioGame() {
    driver_.reset();
    if (OneSDK::OneSDKApi::Exists()) OneSDK::OneSDKApi::DestroyInstance();
    game_.reset();
    host_.reset();
    localServer_.reset();
    plat::SetDataDirectory({});
    std::filesystem::remove_all(folder_);
}

int ScenarioGame::Play(const std::string& script) {
    return driver_->RunScript(plat::ParseScript(script, verbs_));
}

void ScenarioGame::Frames(int count) {
    ASSERT_EQ(Play("frames " + std::to_string(count) + "\n"), 0) << out_.str();
}

plat::InjectionBinder& ScenarioGame::Root() {
    return Scenes().FindFirst<kestrel::context::RootContextView>()->Root()->Injection();
}

kestrel::sync::ISyncable<Player>& ScenarioGame::Synced() {
    return *Root().GetInstance<kestrel::sync::ISyncable<Player>>();
}

plat::Ref<MapView> ScenarioGame::Map() {
    return Scenes().FindFirst<MapView>();
}

void ScenarioGame::WaitForLogin() {
    // The server answers in real time: on a busy machine a try may give up before it does.
    for (int i = 0; i < 10; ++i)
        if (Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\n") == 0) return;
}

void ScenarioGame::SettleOnMap() {
    ASSERT_EQ(Play("wait Map\nframes 60\n"), 0) << out_.str();
    // The start-up's steps wait on the stand-in server in real time, so a busy machine needs more frames.
    ASSERT_TRUE(Until(
        [this] {
            CloseStartupCalendar();
            return Map() && !Map()->IsAnimating() && Map()->CanOpenLevel();
        },
        3000))
        << out_.str();
}

bool ScenarioGame::CloseStartupCalendar() {
    // A reward waiting in the calendar opens it during the start-up, with the booster's offer over it once every few
    // days. Only while the start-up runs: a calendar the road opened itself stays.
    if (keepStartupCalendar_) return false;
    auto startup = SceneService<IMetaStartup>();
    if (!startup || startup->Completed()->IsResolved()) return false;
    if (auto booster = Open<BoosterDialog>()) {
        booster->Close("Close");
        return true;
    }
    if (auto calendar = Open<CalendarDialog>()) {
        calendar->Close("Close");
        return true;
    }
    return false;
}

void ScenarioGame::TakeTodaysCalendarReward() {
    auto serverTime = Root().TryGetInstance<kestrel::network::IServerTime>();
    ASSERT_TRUE(serverTime && serverTime->IsSynchronized()) << "the game does not know the server's time yet";
    DailyRewardCollected& taken = Record().dailyReward;
    taken.CollectedCount = std::max(taken.CollectedCount, 1);
    taken.Collected = serverTime->CurrentMillis();
}

void ScenarioGame::AllowCalendar() {
    Record().dailyReward = DailyRewardCollected{};
}

void ScenarioGame::CountThroughTutorials() {
    int tutorialLevels = 0;
    for (const auto& episode : Root().GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Tutorial).Episodes())
        if (episode) tutorialLevels += static_cast<int>(episode->Levels().size());
    Progression& progression = Record().progression;
    progression.FirstTimeFlowCompleted = true;
    progression.SetProgress(ProgressionMode::Tutorial, tutorialLevels);
    progression.SetMode(ProgressionMode::Normal, false);
    auto feature = Root().GetInstance<plat::Promise<plat::Ref<ITutorialsFeature>>>();
    ASSERT_TRUE(feature->IsResolved());
    auto catalogue = plat::Cast<IAvailableTutorials>(std::get<0>(feature->Result())->Tutorials());
    ASSERT_TRUE(catalogue);
    std::vector<plat::Ref<ITutorial>> meta;
    catalogue->GetMetaTutorials(meta);
    // The calendar's lesson is left to the progress it opens at, as a returning player below it has not met it: once
    // done, it puts the booster on sale.
    for (const auto& tutorial : meta)
        if (tutorial && tutorial->TutorialName() != "CalendarTutorial" &&
            !Record().IsTutorialCompleted(tutorial->TutorialName()))
            Record().completedTutorials.push_back(tutorial->TutorialName());
    // A returning player of these games has seen the first offers and meets no new one, so that no offer dialog
    // opens over the map at its next start; the offers' own games open them again (AllowOffers).
    Record().offers.hasHadOffersBefore = true;
    Record().offers.firstTimeSetIndex = 9999;
    Record().offers.poolBlockedUntil = {kestrel::util::kTicksPerDay * 800000, plat::DateTime::Kind::Utc};
    // Nor does the calendar open over the map today; the calendar's own games open it again (AllowCalendar).
    TakeTodaysCalendarReward();
}

void ScenarioGame::AllowOffers() {
    Record().offers = Player::OfferData{};
}

void ScenarioGame::Save() {
    bool saved = false;
    auto watcher = plat::GameObject::Create("SaveWatcher");
    Synced().SaveNow(nullptr)->Then(watcher.Get(), [&saved] { saved = true; });
    ASSERT_TRUE(Until([&saved] { return saved; }, 600));
}

void ScenarioGame::Restart() {
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    SettleOnMap();
}

void ScenarioGame::Shot(const std::string& name) {
    if (const char* keep = std::getenv("HARROWDEL_KEEP_SHOTS"))
        ASSERT_EQ(Play("screenshot " + (std::filesystem::path(keep) / (name + ".png")).string() + "\n"), 0);
}

}  // namespace Harrowdel
