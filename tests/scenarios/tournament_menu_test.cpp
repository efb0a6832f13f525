// The menu's tournament entry in the real game, against the stand-in server in this process: reaching the map
// joins the day's and the week's boards once each, named after the tournament and its period, and reads both
// boards with seven rows; a later start joins nothing again.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/tournaments/screens/tournament_menu.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

// Wednesday 6 January 2027, noon UTC.
constexpr std::int64_t kWednesdayNoon = 1799236800000;

class TournamentMenu : public InProcessServer, public ScenarioGame {
  protected:
    TournamentMenu()
        : InProcessServer([](server::BackendServer& backend) { backend.Faults().SetNow(kWednesdayNoon); }),
          ScenarioGame("tournament-menu", "en", Url(), glm::ivec2(540, 1260)) {}

    int Count(const std::string& prefix) const {
        const std::vector<std::string> seen = backend->Tournaments().Seen();
        return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                              [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(TournamentMenu, ReachingTheMapJoinsTheDayAndTheWeekOnceAndReadsBothBoards) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    ASSERT_TRUE(Until([this] { return Count("read ") >= 2; }, 600)) << out_.str();
    auto service = Root().GetInstance<ITournamentService>();
    InstancePtr today = service->Tournament();
    ASSERT_TRUE(today);
    const std::vector<std::string> seen = backend->Tournaments().Seen();
    const std::string daily = "join " + *today->Single()->Name() + "-" + std::to_string(today->Single()->Period());
    const std::string weekly = "join " + *today->Spanning()->Name() + "-" + std::to_string(today->Spanning()->Period());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), daily), 1) << daily;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), weekly), 1) << weekly;
    EXPECT_EQ(Count("join "), 2);
    EXPECT_EQ(Count("read "), 2);
    for (const std::string& line : seen)
        if (line.rfind("read ", 0) == 0) EXPECT_NE(line.find("amount=7"), std::string::npos) << line;

    const Player& player = Record();
    EXPECT_TRUE(player.tournamentProgress.Joined());
    EXPECT_TRUE(today->Matches(player.tournamentProgress));
    EXPECT_TRUE(player.spanningTournament.Joined());
    EXPECT_TRUE(today->Matches(player.spanningTournament));
    EXPECT_EQ(player.spanningTournament.SingleName, today->Single()->Name());

    // Joined and saved: the next start keeps the boards it has.
    Save();
    Restart();
    Frames(60);
    EXPECT_EQ(Count("join "), 2);
}

}  // namespace
