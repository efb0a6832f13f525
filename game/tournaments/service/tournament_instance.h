// One daily tournament of a definition in one period, with the weekly tournament it belongs to: snapshots made by
// the tournament service from the server's time, and the pieces the screens build from them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/data/dice_record.h"
#include "game/data/level_parameters.h"
#include "game/data/rewards.h"
#include "game/data/tournament_feature.h"
#include "game/tournaments/service/leaderboard_records.h"
#include "game/tournaments/tournament_progress.h"

namespace Harrowdel {

enum class TournamentState { Active = 0, Closing = 1, Ended = 2 };

// One daily or weekly tournament in one period. Shared: the screens may force it into the past.
class TournamentInstanceInfo {
  public:
    TournamentInstanceInfo(std::optional<std::string> name, int period, int currentPeriod, TournamentState state,
                           TournamentState nextState, kestrel::util::DateTime changesAt, kestrel::util::DateTime ends,
                           int size);

    const std::optional<std::string>& Name() const { return name_; }
    int Period() const { return period_; }
    int CurrentPeriod() const { return currentPeriod_; }
    // "{name}-{period}".
    const std::string& Id() const { return id_; }
    int Size() const { return size_; }
    kestrel::util::DateTime ChangesAt() const { return changesAt_; }
    kestrel::util::DateTime Ends() const { return ends_; }
    TournamentState State() const { return state_; }
    TournamentState NextState() const { return nextState_; }
    bool ForcePast() const { return forcePast_; }
    void SetForcePast(bool value) { forcePast_ = value; }
    int PeriodDelta() const { return currentPeriod_ - period_; }
    bool Past() const { return forcePast_ || PeriodDelta() > 0; }
    // A missing name equals only a missing name.
    bool Matches(const std::optional<std::string>& name, int period) const {
        return name == name_ && period == period_;
    }

  private:
    std::optional<std::string> name_;
    int period_;
    int currentPeriod_;
    std::string id_;
    int size_;
    kestrel::util::DateTime changesAt_;
    kestrel::util::DateTime ends_;
    TournamentState state_;
    TournamentState nextState_;
    bool forcePast_ = false;
};

using InstanceInfoPtr = std::shared_ptr<TournamentInstanceInfo>;

class ITournamentInstance {
  public:
    virtual ~ITournamentInstance() = default;
    virtual const plat::Ref<Tournament>& Tournament() const = 0;
    virtual ITournamentDef& TournamentDef() const = 0;
    virtual const InstanceInfoPtr& Spanning() const = 0;
    virtual const InstanceInfoPtr& Single() const = 0;
    // The daily period's index within its weekly block: 0 is Monday.
    virtual int SpanningIndex() const = 0;
    virtual int Period() const = 0;
    virtual const std::optional<std::string>& Name() const = 0;
    virtual TournamentState State() const = 0;
    virtual bool Matches(const SpanningTournamentProgress& progress) const = 0;
    virtual bool Matches(const TournamentProgress& progress) const = 0;
};

using InstancePtr = std::shared_ptr<ITournamentInstance>;

class TournamentInstance : public ITournamentInstance {
  public:
    // The feature is kept so that the definition, which lives in it, stays readable.
    TournamentInstance(plat::Ref<::Harrowdel::Tournament> tournament, plat::Ref<ITournamentFeature> feature,
                       ITournamentDef& definition, InstanceInfoPtr single, InstanceInfoPtr spanning, int spanningIndex)
        : tournament_(std::move(tournament)),
          feature_(std::move(feature)),
          definition_(&definition),
          single_(std::move(single)),
          spanning_(std::move(spanning)),
          spanningIndex_(spanningIndex) {}

    const plat::Ref<::Harrowdel::Tournament>& Tournament() const override { return tournament_; }
    ITournamentDef& TournamentDef() const override { return *definition_; }
    const InstanceInfoPtr& Spanning() const override { return spanning_; }
    const InstanceInfoPtr& Single() const override { return single_; }
    int SpanningIndex() const override { return spanningIndex_; }
    int Period() const override { return single_->Period(); }
    const std::optional<std::string>& Name() const override { return single_->Name(); }
    TournamentState State() const override { return single_->State(); }
    bool Matches(const SpanningTournamentProgress& progress) const override {
        return spanning_->Matches(progress.Name, progress.Period);
    }
    bool Matches(const TournamentProgress& progress) const override {
        return single_->Matches(progress.TournamentName, progress.Period);
    }

  private:
    plat::Ref<::Harrowdel::Tournament> tournament_;
    plat::Ref<ITournamentFeature> feature_;
    ITournamentDef* definition_;  // lives in feature_
    InstanceInfoPtr single_;
    InstanceInfoPtr spanning_;
    int spanningIndex_;
};

// One tier's part of a leaderboard. The tier is a copy taken when the section is made: the tournament's own tiers
// are rewritten by every later range lookup, and a look of a dialog's own may go with its dialog.
class LeaderboardSection {
  public:
    LeaderboardSection(const ITier& tier, Reward reward, int tierNumber, int bestPosition, int worstPosition,
                       std::vector<RankProfilePair> entries, int localPlayerIndex);

    const ITier& TierInfo() const { return *tier_; }
    const Reward& RewardInfo() const { return reward_; }
    int TierNumber() const { return tierNumber_; }
    int BestPosition() const { return bestPosition_; }
    int WorstPosition() const { return worstPosition_; }
    const std::vector<RankProfilePair>& Entries() const { return entries_; }
    int LocalPlayerIndex() const { return localPlayerIndex_; }
    bool HasLocalPlayer() const { return localPlayerIndex_ >= 0; }
    const RankProfilePair& LocalPlayer() const { return entries_.at(static_cast<std::size_t>(localPlayerIndex_)); }

  private:
    std::shared_ptr<const ITier> tier_;
    Reward reward_;
    int tierNumber_;
    int bestPosition_;
    int worstPosition_;
    std::vector<RankProfilePair> entries_;
    int localPlayerIndex_;
};

// Keeps one team per weekday of a weekly block: Monday to Friday one each, the weekend one together.
class TournamentDicePositioner : public plat::Object, public IDicePositioner {
  public:
    explicit TournamentDicePositioner(int period) : period_(period) {}
    int Period() const { return period_; }
    int GetPosition(const Dice& dice) const override { return dice.GetTournamentPosition(period_); }
    void SetPosition(Dice& dice, int slot) const override { dice.SetTournamentPosition(period_, slot); }

  private:
    int period_;
};

}  // namespace Harrowdel
