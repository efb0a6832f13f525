// How the player's records join the day's and the week's boards: whether a board must be joined afresh, what a join
// writes into the player record, and the board ids the records hold. The menu entry and the lobby share them.
#pragma once

#include <string>

#include "game/player/player.h"
#include "game/tournaments/service/tournament_instance.h"

namespace Harrowdel {

// A board is joined afresh when the player's record is of another tournament, or of this one without its id.
bool DailyJoinNeeded(const TournamentInstanceInfo& part, const Player& player);
bool WeeklyJoinNeeded(const TournamentInstanceInfo& part, const Player& player);
// A fresh run, or a fresh week, under the id the server gave.
void JoinedDaily(const ITournamentInstance& instance, const std::string& serverId, Player& player);
void JoinedWeekly(const ITournamentInstance& instance, const std::string& serverId, Player& player);
std::string DailyId(const Player& player);
std::string WeeklyId(const Player& player);

}  // namespace Harrowdel
