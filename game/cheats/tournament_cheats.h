// The cheat menus of the tournament's screens: in a leg, the piece's score and personal best; in the lobby, the
// player's place on the day's and the week's boards and among friends, played as the climb after a leg.
#pragma once

#include "game/cheats/cheat_dialog.h"
#include "game/tournaments/screens/tournament_challenge.h"
#include "game/tournaments/screens/tournament_level_end.h"
#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "game/tournaments/service/friends_leaderboard.h"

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

// A long press on a board's leaderboard or friends button in the lobby. The leaderboard's menu remembers a move,
// which the board's climb plays once the menu closes: "To Top" from none to first, "Down" to the best place of
// the tier below the player's. The friends' menu changes the friends' board at once and plays its change on close:
// "To Top" ahead of the first friend, "Rank Increase" one friend passed.
class TournamentDialogCheatMediator : public TournamentPrelevelDialogMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;
    plat::InjectOptional<IFriendsLeaderboardService> FriendsLeaderboardService;

    void OnRegister() override;
    // The menu of that board's global or friends button.
    void OpenMenu(BoardRef board, bool friends);
    void ToTop();
    void Down();
    void FriendsToTop();
    void FriendsRankIncrease();
    // Plays what the menu chose, then forgets the board.
    void OnMenuClosed();

    BoardRef cheatedStatus;
    bool friends = false;
    PositionPtr from;
    PositionPtr to;

  private:
    void Listen(BoardRef board);
};

}  // namespace Harrowdel::Cheat
