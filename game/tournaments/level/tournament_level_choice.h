// The legs of a tournament run as the meta scene chooses them. The picker deals every client the same levels in
// the same daily period: the normal map's levels, those kept out of tournaments left aside, shuffled by the period.
// The balancer prices a leg by the run's leg, the weekday's difficulty and the chosen difficulty.
#pragma once

#include <vector>

#include "game/data/episode_list.h"
#include "game/level/core/level_balancer.h"
#include "game/tournaments/service/tournament_service.h"

namespace Harrowdel {

class ITournamentLevelPicker {
  public:
    virtual ~ITournamentLevelPicker() = default;
    // The level of the leg at that index (the run's cleared legs) in the instance's period; none past the list.
    virtual LevelRef GetNext(const TournamentProgress& progress, const ITournamentInstance& instance) = 0;
};

class TournamentLevelPicker : public plat::Object, public ITournamentLevelPicker {
  public:
    explicit TournamentLevelPicker(plat::Ref<IEpisodeList> episodes) : episodes_(std::move(episodes)) {}
    LevelRef GetNext(const TournamentProgress& progress, const ITournamentInstance& instance) override;
    // Every level a leg may be, in map order.
    std::vector<LevelRef> Eligible() const;

  private:
    plat::Ref<IEpisodeList> episodes_;
};

class ITournamentLevelBalancer : public virtual ILevelBalancer {
  public:
    using ILevelBalancer::CalculateLevelStrength;
    virtual plat::Ref<ILevelStrength> CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                             const std::vector<plat::Ref<IDiceView>>& dice,
                                                             float extraStrengthMultiplier) = 0;
    // Keeps the instance and the run for the strength; returns the level of the run's next leg.
    virtual LevelRef SetTournament(InstancePtr instance, const TournamentProgress& progress) = 0;
    virtual LevelRef Level() = 0;
};

class TournamentLevelBalancer : public plat::Object, public ITournamentLevelBalancer {
  public:
    using ITournamentLevelBalancer::CalculateLevelStrength;
    TournamentLevelBalancer(plat::Ref<IStatCounter> statCounter, plat::Ref<ITournamentService> tournaments,
                            plat::Ref<ITournamentLevelPicker> picker)
        : statCounter_(std::move(statCounter)), tournaments_(std::move(tournaments)), picker_(std::move(picker)) {}

    plat::Ref<ILevelStrength> CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                     const std::vector<plat::Ref<IDiceView>>& dice,
                                                     float extraStrengthMultiplier) override;
    // The favoured elements and the normaliser given are not read: the weekday's favoured elements count.
    plat::Ref<ILevelStrength> CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                     const std::vector<plat::Ref<IDiceView>>& dice,
                                                     const std::vector<ElementType>* fortuneFavors,
                                                     float extraStrengthMultiplier, float levelNormalizer) override;
    int NormalizedDiceLevel() const override { return -1; }
    LevelRef SetTournament(InstancePtr instance, const TournamentProgress& progress) override;
    LevelRef Level() override;
    // The monsters' force for that many cleared legs: a finished run is priced as its first leg.
    static float ForceMultiplier(const ITournament& tournament, const TournamentDay& day, int progress,
                                 float extraStrengthMultiplier);

  private:
    plat::Ref<IStatCounter> statCounter_;
    plat::Ref<ITournamentService> tournaments_;
    plat::Ref<ITournamentLevelPicker> picker_;
    InstancePtr tournament_;
    // A copy: the player record's run is replaced whole when a run ends.
    TournamentProgress progress_;
};

}  // namespace Harrowdel
