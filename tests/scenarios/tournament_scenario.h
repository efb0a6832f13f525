// The tournament scenarios' game: the stand-in server in this process, its clock set before the game starts, and the
// roads every tournament scenario takes: a returning player whose start-up has joined the day's and the week's
// boards, the lobby opened from the menu's entry, and a run entered in its second leg.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/tournaments/screens/tournament_menu.h"
#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace Harrowdel {

// Wednesday 6 January 2027, noon UTC.
inline constexpr std::int64_t kWednesdayNoon = 1799236800000;

class TournamentScenario : public InProcessServer, public ScenarioGame {
  protected:
    // `now` is the server's clock from its first request.
    TournamentScenario(const std::string& tag, const std::string& language, glm::ivec2 window,
                       std::int64_t now = kWednesdayNoon);

    // A returning player far enough on the map for the entry, with energy to spare, whose start-up has joined both
    // boards, and whose entry takes taps; with dayTeam, today's tournament team is the first-time flow's three dice.
    void ReturnJoined(bool dayTeam = true);
    // The lobby, opened from the entry.
    plat::Ref<TournamentPrelevelDialog> OpenLobby();
    // From ReturnJoined, a run started whose first leg is cleared, changed by `prepare` and saved; the lobby's button
    // then enters the second leg, and the leg's HUD is up.
    void IntoSecondLeg(const std::function<void(TournamentProgress&)>& prepare = {});

    plat::Ref<TournamentMenuUI> entry_;
};

}  // namespace Harrowdel
