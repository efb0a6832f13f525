/*
 * Chooses the level of a tournament leg and works out how strong its monsters are. SetTournament
 * stores the instance and the run; Level and CalculateLevelStrength then read both, so it has to
 * come first. The picker keeps no state of its own between calls and rebuilds its list each time.
 */
#include "game/tournaments/level/tournament_level_choice.h"

#include <cmath>

#include "framework/util/collections.h"
#include "game/data/episode.h"
#include "game/data/level_meta.h"

namespace Harrowdel {

std::vector<LevelRef> TournamentLevelPicker::Eligible() const {
    std::vector<LevelRef> levels;
    if (!episodes_) return levels;
    for (const EpisodeRef& episode : episodes_->GetSlice(ProgressionMode::Normal).Episodes()) {
        if (!episode) continue;
        for (const LevelRef& level : episode->Levels())
            if (level && !level->SkipTournament()) levels.push_back(level);
    }
    return levels;
}

// The shuffle gives equal results only for equal input, so Eligible must keep its fixed order.
// Progress 0 takes the first shuffled level, progress 2 the third.
LevelRef TournamentLevelPicker::GetNext(const TournamentProgress& progress, const ITournamentInstance& instance) {
    std::vector<LevelRef> levels = Eligible();
    // Seeded by the period, so that every player meets the same legs in the same order that day.
    kestrel::util::Collections::Shuffle(levels, instance.Period());
    const int index = progress.Progress();
    // A run past the last level, or a negative progress, gets a null level.
    if (index < 0 || index >= static_cast<int>(levels.size())) return {};
    return levels[static_cast<std::size_t>(index)];
}

LevelRef TournamentLevelBalancer::SetTournament(InstancePtr instance, const TournamentProgress& progress) {
    tournament_ = std::move(instance);
    progress_ = progress;
    return Level();
}

LevelRef TournamentLevelBalancer::Level() {
    // Null before SetTournament or without a picker.
    if (!tournament_ || !picker_) return {};
    return picker_->GetNext(progress_, *tournament_);
}

float TournamentLevelBalancer::ForceMultiplier(const ITournament& tournament, const TournamentDay& day, int progress,
                                               float extraStrengthMultiplier) {
    // With a size of 5, progress 3 is priced as leg 3 and progress 5 as leg 0, as there is no leg
    // 5 to look up.
    const int leg = progress == tournament.Size() ? 0 : progress;
    const float force = tournament.GetForceMultiplier(leg);
    // In single precision, in this order.
    const float withDay = force * day.DifficultyMultiplier();
    return withDay * extraStrengthMultiplier;
}

plat::Ref<ILevelStrength> TournamentLevelBalancer::CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                                          const std::vector<plat::Ref<IDiceView>>& dice,
                                                                          float extraStrengthMultiplier) {
    return CalculateLevelStrength(level, dice, nullptr, extraStrengthMultiplier, -1.0f);
}

plat::Ref<ILevelStrength> TournamentLevelBalancer::CalculateLevelStrength(const plat::Ref<LevelMeta>&,
                                                                          const std::vector<plat::Ref<IDiceView>>& dice,
                                                                          const std::vector<ElementType>*,
                                                                          float extraStrengthMultiplier, float) {
    // Without a tournament or a needed service the result is null, so callers must check it.
    if (!tournament_ || !tournaments_ || !statCounter_) return {};
    const TournamentDay day = tournaments_->GetDayConfig(*tournament_);
    const float force = ForceMultiplier(*tournament_->Tournament(), day, progress_.Progress(), extraStrengthMultiplier);
    // Rounded up, so a fraction is never lost: 123.4 becomes 124.
    const int total = static_cast<int>(std::ceil(force * static_cast<float>(IStatCounter::BaseStrength)));
    std::vector<ElementType> favoured;
    favoured.reserve(8);
    // Filled from the day's settings; the list passed by the caller plays no part.
    day.FortunesFavor().GetActive(favoured);
    return statCounter_->GetLevelStrength(total, dice, &favoured, force, false, -1.0f);
}

}  // namespace Harrowdel
