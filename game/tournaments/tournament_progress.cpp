/*
 * Registers the fields of the daily and the weekly progress records under fixed keys and
 * implements the changes a run makes to them. Start opens a run, StartLevel then adds one score
 * evidence per level or resets the last one for a retry, and Progress and Restarts are computed
 * from that same list. SetResult records reward tiers by their index within the weekly block.
 */
#include "game/tournaments/tournament_progress.h"

#include <algorithm>

#include "platform/core/codec.h"

namespace Harrowdel {

namespace {
// Registration happens as a side effect of initialising this constant at program start; nothing
// reads its value.
[[maybe_unused]] const bool registered = [] {
    using T = TournamentProgress;
    plat::TypeInfo& info = plat::detail::RegisterType<T, void>(plat::TypeName<T>());
    info.AddField<T>("tournamentName", &T::TournamentName);
    info.AddField<T>("tournamentId", &T::TournamentId);
    info.AddField<T>("period", &T::Period);
    info.AddField<T>("lastPlayed", &T::LastPlayed);
    // Scores go through a getter and a setter, because they are held as evidence objects but
    // exchanged as texts.
    info.AddProperty<T>("scores", &T::ScoresEvidences, &T::SetScoresEvidences);
    info.AddField<T>("difficulty", &T::DifficultyIndex);
    info.AddField<T>("attempts", &T::Attempts);
    info.AddField<T>("damage", &T::Damage);
    info.AddField<T>("rolls", &T::Rolls);
    info.AddField<T>("highscore", &T::Highscore);
    info.AddField<T>("currentScore", &T::CurrentScore);
    info.AddField<T>("locks", &T::Locks);
    info.AddField<T>("charges", &T::Charges);
    info.AddField<T>("healingPotions", &T::HealingPotions);
    info.AddField<T>("chargeMagic", &T::ChargeMagic);
    info.AddField<T>("chargePower", &T::ChargePower);
    info.AddField<T>("chargeSpirit", &T::ChargeSpirit);
    info.AddField<T>("chargeLuck", &T::ChargeLuck);
    info.AddField<T>("levelsPlayed", &T::LevelsPlayed);
    info.AddField<T>("checkpoint", &T::CheckpointObsolete);

    using S = SpanningTournamentProgress;
    plat::TypeInfo& spanning = plat::detail::RegisterType<S, void>(plat::TypeName<S>());
    spanning.AddField<S>("id", &S::Id);
    spanning.AddField<S>("n", &S::Name);
    spanning.AddField<S>("p", &S::Period);
    spanning.AddField<S>("s", &S::Score);
    spanning.AddField<S>("sp", &S::SinglePeriod);
    spanning.AddField<S>("sid", &S::SingleName);
    spanning.AddField<S>("r", &S::Results);
    return true;
}();
}  // namespace

std::vector<std::string> TournamentProgress::ScoresEvidences() const {
    std::vector<std::string> texts;
    texts.reserve(scores_.size());
    for (auto& evidence : scores_) texts.push_back(evidence.ToString());
    return texts;
}

void TournamentProgress::SetScoresEvidences(std::vector<std::string> texts) {
    // Emptied first, so setting the scores again replaces the old ones instead of adding to them.
    scores_.clear();
    for (auto& text : texts) scores_.push_back(ScoreEvidence::FromString(text));
}

int TournamentProgress::Progress() const {
    return static_cast<int>(std::count_if(scores_.begin(), scores_.end(), [](auto& e) { return e.LevelCleared(); }));
}

int TournamentProgress::Restarts() const {
    int sum = 0;
    for (auto& evidence : scores_) sum += evidence.Restarts();
    return sum;
}

// LastPlayed counts steps of 10,000 ticks from the Unix epoch, so 0 gives the epoch itself.
kestrel::util::DateTime TournamentProgress::LastPlayedDate() const {
    return kestrel::util::DateTime{kestrel::util::kUnixEpochTicks + LastPlayed * 10'000,
                                   kestrel::util::DateTimeKind::Utc};
}

void TournamentProgress::Start(int locks, int difficultyIndex) {
    Damage = 0;
    DifficultyIndex = difficultyIndex;
    // Has to come before CurrentScore is zeroed, or the last run's score would be lost: 500 and
    // 620 leave a Highscore of 620.
    Highscore = std::max(Highscore, CurrentScore);
    CurrentScore = 0;
    scores_.clear();
    // Charges keeps its length and only its values go to 0, while LevelsPlayed is emptied.
    std::fill(Charges.begin(), Charges.end(), 0);
    LevelsPlayed.clear();
    Locks = locks;
}

void TournamentProgress::StartLevel(bool checkpointed, int maxMultiplier, int maxHealth) {
    if (checkpointed) {
        // Read before the new evidence is appended, since back() must still be the previous level.
        // The first level starts at 1.
        int start = scores_.empty() ? 1 : scores_.back().GetEndMultiplier(maxMultiplier);
        ScoreEvidence evidence(static_cast<int>(scores_.size()) + 1);
        evidence.SetMaxHealth(maxHealth);
        evidence.SetStartMultiplier(start);
        scores_.push_back(std::move(evidence));
        return;
    }
    // Without a checkpoint the last level is played again: its evidence is reused and its restart
    // count raised. With no level begun there is nothing to restart.
    if (scores_.empty()) return;
    scores_.back().Reset(maxHealth);
    scores_.back().SetRestarts(scores_.back().Restarts() + 1);
}

// Gaps are filled with -1: index 3 on an empty list gives -1, -1, -1 and then the tier. A negative
// index is ignored, and an existing result is overwritten.
void SpanningTournamentProgress::SetResult(int spanningIndex, int rewardTier) {
    if (spanningIndex < 0) return;
    while (static_cast<int>(Results.size()) <= spanningIndex) Results.push_back(-1);
    Results[static_cast<std::size_t>(spanningIndex)] = rewardTier;
}

}  // namespace Harrowdel
