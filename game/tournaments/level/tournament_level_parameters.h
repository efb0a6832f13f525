// What a tournament leg hands from the lobby to the level scene: the tournament and its day, the title the pause menu
// shows, both leaderboards as they stood when the leg began, the difficulty of the run and the leg's place in it.
// The level wears the tournament's own tiles, backgrounds and monster changes; a later leg keeps its skills' charge
// from the run rather than charging them afresh.
#pragma once

#include <string>
#include <vector>

#include "game/data/level_parameters.h"
#include "game/level/board/level_challenges.h"
#include "game/tournaments/service/tournament_instance.h"

namespace Harrowdel {

class TournamentLevelParameters : public LevelParameters {
  public:
    TournamentLevelParameters(std::string title, plat::Ref<ILevelChallenge> challenge, InstancePtr tournament,
                              LeaderboardPtr dailyLeaderboard, LeaderboardPtr weeklyLeaderboard,
                              plat::Ref<ILevelDifficulty> difficulty, int leg);

    void InjectExtra(plat::Context& sceneContext) override;
    std::string Title() const override { return title_; }
    plat::Color TileColor() const override;
    const kestrel::io::SpriteHandle* Background() const override;
    const kestrel::io::SpriteHandle* BlurredBackground() const override;
    const kestrel::io::SpriteHandle* DiceBackground() const override;
    std::vector<OccupantOverride>& OccupantOverrides() override;
    bool DisableInitialCharge() const override { return disableInitialCharge_; }
    std::string StartCommandType() const override { return "TournamentLevelStartCommand"; }
    // Bound by name: the ender and its end dialog come with the tournament screens.
    std::string LevelEnderType() const override { return "TournamentLevelEnder"; }

    const InstancePtr& Tournament() const { return tournament_; }
    const LeaderboardPtr& DailyLeaderboard() const { return dailyLeaderboard_; }
    const LeaderboardPtr& WeeklyLeaderboard() const { return weeklyLeaderboard_; }
    // The run's difficulty; the base's Difficulty is what the general dialog chose, which is the same one.
    const plat::Ref<ILevelDifficulty>& RunDifficulty() const { return runDifficulty_; }
    int Leg() const { return leg_; }

  private:
    const ::Harrowdel::Tournament* Asset() const;

    std::string title_;
    InstancePtr tournament_;
    LeaderboardPtr dailyLeaderboard_;
    LeaderboardPtr weeklyLeaderboard_;
    plat::Ref<ILevelDifficulty> runDifficulty_;
    int leg_;
    bool disableInitialCharge_;
    std::vector<OccupantOverride> overrides_;
};

// The challenger of a leg: the tournament's own occupant replacements, on every level whether cleared before or not.
class TournamentLevelChallenger : public DefaultChallenger {
  public:
    plat::InjectOptional<TournamentLevelParameters> Parameters;

  protected:
    void GetOccupantReplacements(std::vector<OccupantReplacement>& result) override;
    void GetItemTransformations(std::vector<ItemTransformation>&) override {}
    bool Replace() override { return true; }
};

}  // namespace Harrowdel
