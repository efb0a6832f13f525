// The run-long record of the level the player is about to play or is playing: the selection, its parameters and
// energy cost, the recent results, and the flags that tell the meta, loading and level scenes where the player comes
// from. The app root implements it; nothing of it is stored.
#pragma once

#include <optional>
#include <vector>

#include "game/data/episode.h"
#include "game/data/level_values.h"
#include "platform/core/callback.h"

namespace Harrowdel {

class ILevelParameters;
class Progression;

// Dispatched once per run by the player loader with the episode and the level that the player plays next.
class PlayerLevelInitializedSignal : public plat::Signal<plat::Ref<IEpisode>, plat::Ref<LevelMeta>> {};

struct SelectedLevel {
    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> levelMeta;
    LevelType type = LevelType::Sagamap;
};

struct LevelResult {
    LevelType type = LevelType::Sagamap;
    plat::Ref<IEpisode> episode;
    plat::Ref<LevelMeta> levelMeta;
    bool victory = false;
    bool firstTime = false;
};

class IMetaRecorder {
  public:
    virtual ~IMetaRecorder() = default;
    virtual plat::Event<const Harrowdel::SelectedLevel&>& LevelSelected() = 0;
    virtual plat::Event<const LevelResult&>& LevelCompleted() = 0;
    // Oldest first.
    virtual const std::vector<LevelResult>& LevelResults() const = 0;
    // Absent before the first selection.
    virtual const std::optional<Harrowdel::SelectedLevel>& SelectedLevel() const = 0;
    virtual const std::optional<Harrowdel::SelectedLevel>& SelectedLevelPrevious() const = 0;
    virtual plat::Ref<ILevelParameters> LevelParameters() const = 0;
    virtual int LevelEnergyCost() const = 0;
    virtual int MetaSceneVisitedCount() const = 0;
    virtual bool IsEnteringLevel() const = 0;
    virtual void SetIsEnteringLevel(bool value) = 0;
    virtual bool HasShownHelpDialog() const = 0;
    virtual void SetHasShownHelpDialog(bool value) = 0;
    virtual bool IsReturningFromEndFlow() const = 0;
    virtual void SetIsReturningFromEndFlow(bool value) = 0;
    // An empty parameters means the default ones, an empty episode the level's own, a negative cost the episode's.
    virtual void SelectLevel(LevelType type, plat::Ref<LevelMeta> level, plat::Ref<ILevelParameters> parameters,
                             int energyCost, plat::Ref<IEpisode> episode) = 0;
    virtual void SelectNextLevel() = 0;
    virtual void RecordResult(bool win, bool firstTime) = 0;
    virtual void GoToNextLevel(Progression* progression) = 0;
};

}  // namespace Harrowdel
