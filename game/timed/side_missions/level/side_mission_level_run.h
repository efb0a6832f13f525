// A side-mission (adventure) level's run: the parameters the events hub records for it, the challenge that keeps
// the lessons out, the challenger that gilds the chests of a replayed level only, the balancer tuned by the
// mission's slot, and the ender that moves the mission on when its next level is won and counts the adventure's
// play quests.
#pragma once

#include <string>

#include "game/app/level/level_ender.h"
#include "game/data/level_parameters.h"
#include "game/level/board/level_challenges.h"
#include "game/level/core/level_balancer.h"
#include "game/quests/quest_service.h"
#include "game/timed/side_missions/side_missions_service.h"

namespace Harrowdel::SideMissions {

// Lessons are off in adventures, and the HUD shows no challenge piece.
class SideMissionLevelChallenge : public plat::Object, public ILevelChallenge {
  public:
    bool TutorialsEnabled() const override { return false; }
    kestrel::io::PrefabHandle<> InGameView() const override { return {}; }
};

class SideMissionLevelParameters : public LevelParameters {
  public:
    SideMissionLevelParameters(plat::Ref<ILevelChallenge> challenge, float rewardMultiplier, std::string title);

    std::string LevelEnderType() const override { return "SideMissionLevelEnder"; }
    std::string Title() const override { return title_; }

  private:
    std::string title_;
};

// Scales the level by the mission slot's force; never normalised.
class ISideMissionLevelBalancer : public virtual ILevelBalancer {
  public:
    virtual float ForceMultiplier() const = 0;
    virtual void SetForceMultiplier(float value) = 0;
};

class SideMissionLevelBalancer : public plat::Object, public ISideMissionLevelBalancer {
  public:
    plat::Inject<IStatCounter> StatCounter;

    plat::Ref<ILevelStrength> CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                     const std::vector<plat::Ref<IDiceView>>& dice,
                                                     const std::vector<ElementType>* fortuneFavors,
                                                     float extraStrengthMultiplier, float levelNormalizer) override;
    int NormalizedDiceLevel() const override { return -1; }
    float ForceMultiplier() const override { return forceMultiplier_; }
    void SetForceMultiplier(float value) override { forceMultiplier_ = value; }

  private:
    float forceMultiplier_ = 1.0f;
};

// Chests turn golden only in a level already won in the mission; the transformations are the episode's own.
class SideMissionLevelChallenger : public LevelChallenger {
  public:
    plat::Inject<plat::Provider<std::optional<SelectedLevel>>> selectedLevelProvider;
    plat::Inject<ISideMissionsService> sideMissionsService;

    std::optional<TileOccupantSettingsHandle> ReplaceFor(const ITileOccupantSettings& settings) override;
    plat::Ref<ITileOccupantView> ReplaceFor(const plat::Ref<ITileOccupantView>& occupant,
                                            kestrel::geom::Coordinate coord) override;
    // Whether the selected level is behind the mission's progress: a replay of a won level.
    bool Replace();

  protected:
    void GetOccupantReplacements(std::vector<OccupantReplacement>&) override {}
    void GetItemTransformations(std::vector<ItemTransformation>& result) override;
};

// Moves the mission on by one when the level at its progress is won; counts the play quests of the mission's
// element, win or loss.
class SideMissionLevelEnder : public LevelEnderDelegate {
  public:
    plat::Inject<ISideMissionsService> service;
    plat::InjectOptional<IQuestService> questService;

    void EndLevel(bool win) override;
};

}  // namespace Harrowdel::SideMissions
