#include "game/tournaments/screens/tournament_joins.h"

namespace Harrowdel {

bool DailyJoinNeeded(const TournamentInstanceInfo& part, const Player& player) {
    const TournamentProgress& progress = player.tournamentProgress;
    return !part.Matches(progress.TournamentName, progress.Period) || !progress.Joined();
}

bool WeeklyJoinNeeded(const TournamentInstanceInfo& part, const Player& player) {
    const SpanningTournamentProgress& progress = player.spanningTournament;
    return !part.Matches(progress.Name, progress.Period) || !progress.Joined();
}

void JoinedDaily(const ITournamentInstance& instance, const std::string& serverId, Player& player) {
    TournamentProgress progress;
    progress.TournamentId = serverId;
    progress.TournamentName = instance.Single()->Name();
    progress.Period = instance.Period();
    player.tournamentProgress = std::move(progress);
    player.spanningTournament.SinglePeriod = instance.Period();
    player.spanningTournament.SingleName = instance.Single()->Name();
}

void JoinedWeekly(const ITournamentInstance& instance, const std::string& serverId, Player& player) {
    SpanningTournamentProgress progress;
    progress.Id = serverId;
    progress.Name = instance.Spanning()->Name();
    progress.Period = instance.Spanning()->Period();
    // The day's join may have answered first and written its tournament into the record this one replaces; the two
    // joins run side by side, so the day's part is carried over rather than lost to whichever answers last.
    progress.SinglePeriod = player.spanningTournament.SinglePeriod;
    progress.SingleName = player.spanningTournament.SingleName;
    player.spanningTournament = std::move(progress);
}

std::string DailyId(const Player& player) {
    return player.tournamentProgress.TournamentId.value_or("");
}

std::string WeeklyId(const Player& player) {
    return player.spanningTournament.Id.value_or("");
}

}  // namespace Harrowdel
