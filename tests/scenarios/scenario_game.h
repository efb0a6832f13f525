// The fixture of the scenarios that run the real game off screen against the stand-in server: a data folder of its
// own, the host on a virtual clock, the game started, a driver, and the ways into the running game's state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/context_view.h"
#include "game/dialogs/dialog.h"
#include "game/main/game_app.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/drive/driver.h"
#include "platform/host/child_process.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace Harrowdel {

class MapView;

// A new player's road by touches alone, in either language: the splash's start, the book of the first-time flow,
// the first level with its tutorial texts tapped away (the second by the roll it asks for), won with the space bar.
// With `goOn` the win's "Tap anywhere to go on" is tapped, which leads to the map.
std::string FirstWinScript(const std::string& language, bool goOn = true);

class ScenarioGame : public ::testing::Test {
  protected:
    // `tag` names the data folder; `language` is the game's; `server`, when given, is the stand-in server's URL (one
    // the test runs in its own process, whose clock and faults it sets), else the test starts one with its database in
    // the test's folder, kept across relaunches and apart from every other test's; `window` is the screen's size and
    // `safeInsets` the edges a notch or a home bar keep free (left, bottom, right, top).
    explicit ScenarioGame(const std::string& tag, const std::string& language = "en", const std::string& server = "",
                          glm::ivec2 window = {540, 960}, glm::vec4 safeInsets = glm::vec4(0.0f),
                          std::filesystem::path dataDir = {});
    ~ScenarioGame() override;

    // Runs a driver script; the count of failed commands.
    int Play(const std::string& script);
    void Frames(int count);
    // Frames until the predicate holds; false after the given number.
    template <class F>
    bool Until(F done, int frames = 3600) {
        for (int i = 0; i < frames; ++i) {
            if (static_cast<bool>(done())) return true;
            driver_->Frame();
        }
        return static_cast<bool>(done());
    }

    plat::SceneManager& Scenes() { return host_->Engine().Scenes(); }
    plat::InjectionBinder& Root();
    kestrel::sync::ISyncable<Player>& Synced();
    Player& Record() { return *Synced().Data(); }
    // A service of the scene in front (the level's or the map's), or none.
    template <class T>
    plat::Ref<T> SceneService() {
        auto context = kestrel::context::GameContextView::ActiveSceneContext();
        return context ? context->Injection().TryGetInstance<T>() : plat::Ref<T>();
    }
    plat::Ref<MapView> Map();
    // The dialog view of type D while it is shown and open, or none.
    template <class D>
    plat::Ref<D> Open() {
        plat::Ref<D> dialog = Scenes().FindFirst<D>();
        return dialog && dialog->GameObject().ActiveInHierarchy() && dialog->State() == DialogState::Open
                   ? dialog
                   : plat::Ref<D>();
    }

    // Waits for a new player's login screen, trying again while the stand-in server has not answered.
    void WaitForLogin();
    // Waits until the map is on screen, has ended its animations and opens levels.
    void SettleOnMap();
    // Counts the player as through the first-time flow and every tutorial level, in the normal mode, and as having
    // seen every map tutorial, the first offers and today's calendar reward: a returning player, whom no tutorial
    // leads any more and whose next start opens nothing over the map.
    void CountThroughTutorials();
    // A player who meets offers as a new one does.
    void AllowOffers();
    // The player has taken today's calendar reward, today on the clock the calendar reads (the server's, as the game
    // knows it now), so that no start-up of that day opens the calendar; a road that moves that clock past midnight
    // takes the next day's with it, or closes the calendar (CloseStartupCalendar).
    void TakeTodaysCalendarReward();
    // A player who has never taken a calendar reward, whom the map's start-up meets with the calendar.
    void AllowCalendar();
    // Closes the calendar that the map's start-up opened for a waiting reward, and the booster offered over it, as a
    // player who came for something else would; whether it closed one. A road that keeps it
    // (keepStartupCalendar_) closes nothing.
    bool CloseStartupCalendar();
    // Saves the player on the server now and waits for the answer.
    void Save();
    // Restarts the game as the resume controller does, then settles on the map.
    void Restart();
    // Ends the game as a kill would, with nothing written on the way out, and starts it again on the same device.
    void Relaunch();
    // Saves a screenshot under this name where HARROWDEL_KEEP_SHOTS names a folder.
    void Shot(const std::string& name);

    // Makes the host and the game and starts it.
    void Launch();
    // The baked content beside the test, each entry linked, with an integration asset that binds the full guild
    // services; a folder of its own for the tag.
    static std::filesystem::path FullGuildServicesData(const std::string& tag);

    std::filesystem::path folder_;
    std::string language_;
    std::string server_;
    // Whether the map's start-up may leave the reward calendar open for the road to use.
    bool keepStartupCalendar_ = false;
    std::optional<plat::LocalServer> localServer_;
    glm::ivec2 window_;
    glm::vec4 safeInsets_;
    // The baked content the game reads; empty is the one beside the test.
    std::filesystem::path dataDir_;
    std::unique_ptr<plat::Host> host_;
    std::unique_ptr<GameApp> game_;
    std::ostringstream out_;
    std::unique_ptr<plat::Driver> driver_;
    // Verbs a test added to the driver, which its scripts may use.
    std::vector<plat::ExtraVerb> verbs_;
};

}  // namespace Harrowdel
