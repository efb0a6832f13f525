// The player's level-up: the new level and what it brought (more energy and a refill, a higher top die level, a new
// team slot, free rolls). Claiming it announces the new level to the rest of the game.
#pragma once

#include "framework/engine/level_loader.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/data/feature_records.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/effects/effect.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/player/experience.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace plat {
class Text;
}

namespace Harrowdel {

// One row of the dialog: a value before and after.
class LevelUpStatIncreaseItem : public plat::Component {
  public:
    plat::Ref<plat::Text> from;
    plat::Ref<plat::Text> to;

    void SetValues(int fromValue, int toValue);
};

class LevelUpDialog : public DirectOpenDialog<LevelUpDialogArgs>, public ILevelUpDialog {
  public:
    plat::Ref<plat::Text> levelHeader;
    plat::Ref<LevelUpStatIncreaseItem> maxEnergy;
    plat::Ref<LevelUpStatIncreaseItem> energy;
    plat::Ref<LevelUpStatIncreaseItem> maxDiceLevel;
    plat::Ref<plat::GameObject> newDiceSlot;
    plat::Ref<LevelUpStatIncreaseItem> freeRolls;
    EffectHandle claimEffect;

    // The number in the header, read back from its text; 0 when it shows none.
    int Level() const;
    void SetLevel(int level);
    const LevelUpDialogArgs& Args() const { return args_; }

  protected:
    void DoDirectOpen(LevelUpDialogArgs args) override { args_ = args; }

  private:
    LevelUpDialogArgs args_;
};

class LevelUpDialogMediator : public DialogMediator<LevelUpDialog> {
  public:
    plat::InjectOptional<IXpContainer> XpContainer;
    plat::InjectOptional<IEnergyContainer> EnergyContainer;
    plat::Inject<IPlayerLevelsFeature> PlayerLevels;
    plat::Inject<IExperience> Experience;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::Inject<PlayerLevelSignal> LevelUp;
    plat::Inject<kestrel::engine::IEngineLevelLoader> LevelLoader;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void Claim();

  protected:
    void OnOpen() override;
    void OnBackButtonPressed() override;
};

class LevelUpDialogProxy : public DialogProxyOf<LevelUpDialog, LevelUpDialogArgs>, public ILevelUpDialog {};

}  // namespace Harrowdel
