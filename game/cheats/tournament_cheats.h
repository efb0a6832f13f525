// The cheat menus of the tournament's screens: in a leg, the piece's score and personal best.
#pragma once

#include "game/cheats/cheat_dialog.h"
#include "game/tournaments/screens/tournament_challenge.h"
#include "game/tournaments/screens/tournament_level_end.h"

namespace Harrowdel::Cheat {

// A long press on the piece's score, personal best or multiplier: either figure up or down, never below none.
class TournamentChallengeCheatMediator : public TournamentChallengeMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;

    void OnRegister() override;
    void ChangeScore(int amount);
    void ChangeHighscore(int amount);

  private:
    void OpenMenu();
};

}  // namespace Harrowdel::Cheat
