// Chooses a level of the normal saga map that the player has already completed, avoiding the ones chosen lately;
// the daily levels draw their level from it and look the day's level up again by its map number.
#pragma once

#include <vector>

#include "game/data/episode_list.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"

namespace Harrowdel {

class ICompletedLevelPicker {
  public:
    virtual ~ICompletedLevelPicker() = default;
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    // The normal map's level of that map number (counted from 1); null for a number off the map.
    virtual plat::Ref<LevelMeta> GetLevelMeta(int levelNumber) = 0;
    // The level of the number GetLevel picks; null when there is none to pick.
    virtual plat::Ref<LevelMeta> GetLevelMeta(float levelPool, std::vector<int>& previousLevels) = 0;
    // A random map number among the completed levels up to the pool fraction of the player's progress, avoiding
    // the recent ones (oldest first, trimmed in place while they would leave nothing); -1 when there is none.
    virtual int GetLevel(float levelPool, std::vector<int>& previousLevels) = 0;
};

class CompletedLevelPicker : public plat::Object, public ICompletedLevelPicker {
  public:
    CompletedLevelPicker(plat::Ref<IEpisodeList> episodes, plat::Ref<SyncablePlayerPromise> playerPromise);

    plat::Ref<plat::Promise<>> Ready() const override { return ready; }
    plat::Ref<LevelMeta> GetLevelMeta(int levelNumber) override;
    plat::Ref<LevelMeta> GetLevelMeta(float levelPool, std::vector<int>& previousLevels) override;
    int GetLevel(float levelPool, std::vector<int>& previousLevels) override;

  private:
    plat::Ref<IEpisodeList> episodes;
    plat::Ref<kestrel::sync::ISyncable<Player>> player;
    plat::Ref<plat::Promise<>> ready = plat::MakePromise<>();
};

}  // namespace Harrowdel
