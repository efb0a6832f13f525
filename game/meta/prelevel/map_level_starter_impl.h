// The map's way into a level, behind IMapLevelStarter.
#pragma once

#include "game/data/feature_records.h"
#include "game/localization/lang.h"
#include "game/meta/challenge/challenge_mode_prompt.h"
#include "game/meta/core/map_level_starter.h"
#include "game/meta/core/map_types.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class MapLevelStarter : public plat::Object, public IMapLevelStarter {
  public:
    plat::Inject<IPrelevelDialog> PrelevelDialog;
    plat::InjectOptional<IChallengeModePromptDialog> ChallengePrompt;
    plat::InjectOptional<IChallengeModeFeature> ChallengeMode;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    plat::InjectOptional<IHardModeService> HardModeService;
    plat::InjectOptional<ILang> Lang;

    void StartFromMap(plat::Ref<LevelMeta> level, LevelType type, bool hardMode) override;
    // Whether a start is under way: a second press of a level waits for the first to settle.
    bool Busy() const { return busy_; }

  private:
    void OpenPrelevel(const plat::Ref<LevelMeta>& level, LevelType type, bool hardMode, bool challenge);

    bool busy_ = false;
};

}  // namespace Harrowdel
