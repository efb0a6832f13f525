// The map's cheat menus on the player record.
#pragma once

#include "game/cheats/cheat_dialog.h"
#include "game/meta/gacha/gacha_button.h"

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

}  // namespace Harrowdel::Cheat
