// The challengers of level challenges: the base that replaces occupant kinds outright or transforms items by
// chance, and the default challenger, which transforms collectable items of replayed levels only.
#pragma once

#include <optional>
#include <vector>

#include "framework/util/random.h"
#include "game/data/episode_list.h"
#include "game/data/meta_recorder.h"
#include "game/level/core/level_challenges.h"
#include "game/level/core/occupant_creator.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class LevelChallenger : public plat::Object, public ILevelChallenger {
  public:
    plat::Inject<IOccupantCreator> occupantCreator;
    plat::Inject<kestrel::util::IRandomizer> randomizer;

    plat::Ref<ILevelChallenge> ChallengeBase() const override { return challenge_; }
    void SetChallengeBase(plat::Ref<ILevelChallenge> challenge) { challenge_ = std::move(challenge); }

    std::optional<TileOccupantSettingsHandle> ReplaceFor(const ITileOccupantSettings& settings) override;
    plat::Ref<ITileOccupantView> ReplaceFor(const plat::Ref<ITileOccupantView>& occupant,
                                            kestrel::geom::Coordinate coord) override;

  protected:
    // Appends the fixed replacements of occupant kinds.
    virtual void GetOccupantReplacements(std::vector<OccupantReplacement>& result) = 0;
    // Appends the random item transformations.
    virtual void GetItemTransformations(std::vector<ItemTransformation>& result) = 0;
    // A fixed replacement of the settings' kind, else one transformation drawn by its probability, else nothing.
    std::optional<TileOccupantSettingsHandle> ReplaceHandleFor(const ITileOccupantSettings& settings);

  private:
    plat::Ref<ILevelChallenge> challenge_;
};

class DefaultChallenger : public LevelChallenger {
  public:
    plat::Inject<plat::Provider<std::optional<SelectedLevel>>> selectedLevelProvider;
    plat::Inject<IEpisodeList> episodeList;
    plat::Inject<kestrel::sync::ISyncable<Player>> player;

    std::optional<TileOccupantSettingsHandle> ReplaceFor(const ITileOccupantSettings& settings) override;
    plat::Ref<ITileOccupantView> ReplaceFor(const plat::Ref<ITileOccupantView>& occupant,
                                            kestrel::geom::Coordinate coord) override;

  protected:
    void GetOccupantReplacements(std::vector<OccupantReplacement>&) override {}
    void GetItemTransformations(std::vector<ItemTransformation>& result) override;
    // Replacements apply to replays only: the selected level is already completed.
    virtual bool Replace();
};

// Makes the challenger of one kind of challenge, not yet injected; null for a challenge of another kind. A kind of
// level registers its maker from its own file.
using LevelChallengerMaker = plat::Ref<LevelChallenger> (*)(const plat::Ref<ILevelChallenge>& challenge);
bool RegisterLevelChallenger(LevelChallengerMaker maker);

// The challenger of the level's challenge, injected from the binder: the first registered maker's that takes it,
// else the default one.
plat::Ref<ILevelChallenger> CreateLevelChallenger(plat::InjectionBinder& binder,
                                                  const plat::Ref<ILevelChallenge>& challenge);

}  // namespace Harrowdel
