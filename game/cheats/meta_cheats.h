// The map's cheat menus on the player record.
#pragma once

#include "game/cheats/cheat_dialog.h"
#include "game/meta/gacha/gacha_button.h"
#include "game/meta/hud/energy_bar.h"

namespace Harrowdel::Cheat {

// A long press on the Wyrdlot's button: free rolls up or down, never below none.
class GachaButtonCheatMediator : public GachaButtonMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;

    void OnRegister() override;
    void AddFreeRolls(int amount);

  private:
    void OpenMenu();
};

// A long press on the energy bar: energy and its refill time, the ad cooldown and the purchase limit.
class EnergyContainerCheatMediator : public EnergyContainerMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;

    void OnRegister() override;
    // Adds energy, never below none; from a full bar the refill starts from now.
    void AddEnergy(int amount);
    // Moves the refill's stamp by seconds, then restarts the countdown.
    void MoveRefill(int seconds);

  private:
    void OpenMenu();
    void Changed();
};

}  // namespace Harrowdel::Cheat
