/*
 * Binds the mediators of a tournament leg's piece and of the lobby dialog to subclasses that open
 * a cheat menu on a long press. In a leg the menu changes the view's figures directly. In the
 * lobby OpenMenu notes the board and which button was pressed, the chosen action either stores a
 * from/to pair or edits the friends' board, and OnMenuClosed plays the result and clears the
 * fields. The lobby actions need the board that OpenMenu sets and do nothing without one.
 */
#include "game/cheats/tournament_cheats.h"

#include <algorithm>

#include "framework/engine/ui_toggler.h"
#include "game/app/scene_context.h"
#include "game/app/scene_extensions.h"
#include "game/dialogs/dialog_binder.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(TournamentChallengeCheatMediator, TournamentChallengeMediator);
PLAT_REGISTER(TournamentDialogCheatMediator, TournamentPrelevelDialogMediator);

namespace {

// Only a tournament leg's HUD holds the piece; in any other level the binding is never used.
void BindTournamentLevelCheats(AbstractSceneContext& context, DialogBinder&) {
    kestrel::context::GameContext& game = context;
    game.Mediation().Bind<TournamentChallenge>().To<TournamentChallengeCheatMediator>();
}

// Constructed during static initialisation, so the binder is handed over for the "Main" scene
// without other code having to call it by name.
SceneExtensionRegistrar tournamentLevelCheats("Main", &BindTournamentLevelCheats);

void BindTournamentMetaCheats(AbstractSceneContext& context, DialogBinder&) {
    kestrel::context::GameContext& game = context;
    game.Mediation().Bind<TournamentPrelevelDialog>().To<TournamentDialogCheatMediator>();
}

SceneExtensionRegistrar tournamentMetaCheats("Meta", &BindTournamentMetaCheats);

const std::vector<int> kSteps = {-1000, -100, -10, 10, 100, 1000};

}  // namespace

void TournamentChallengeCheatMediator::OnRegister() {
    // The ordinary set-up runs first and the long presses are added on top of it.
    TournamentChallengeMediator::OnRegister();
    for (plat::Text* text : {view->scoreText.Get(), view->highscoreText.Get(), view->scoreMultiplierText.Get()}) {
        if (!text) continue;
        // The figures take no touches in play; the press must reach them here.
        text->SetRaycastTarget(true);
        // A toggler the figure already has is reused, so it does not end up with two.
        auto toggler = text->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
        toggler->AddLongPressListener(this, &TournamentChallengeCheatMediator::OpenMenu, 0.5f);
    }
}

void TournamentChallengeCheatMediator::ChangeScore(int amount) {
    // Clamped at zero: a score of 50 changed by -100 becomes 0, not -50.
    view->SetScore(std::max(0, view->Score() + amount));
}

void TournamentChallengeCheatMediator::ChangeHighscore(int amount) {
    view->SetHighscore(std::max(0, view->Highscore() + amount));
}

void TournamentChallengeCheatMediator::OpenMenu() {
    CheatList items;
    items.push_back(
        NumberButtons<int>("Score", kSteps, [this](int amount, Cheat::CheatDialog&) { ChangeScore(amount); }, false));
    items.push_back(NumberButtons<int>(
        "Highscore", kSteps, [this](int amount, Cheat::CheatDialog&) { ChangeHighscore(amount); }, false));
    CheatDialog->Dispatch("Tournament Scores", std::move(items), {});
}

void TournamentDialogCheatMediator::OnRegister() {
    TournamentPrelevelDialogMediator::OnRegister();
    Listen(view->Daily());
    Listen(BoardRef(view->Weekly()));
}

void TournamentDialogCheatMediator::Listen(BoardRef board) {
    // A board the lobby does not have gets no listeners, so OnRegister can pass both without
    // testing them.
    if (!board) return;
    for (bool ofFriends : {false, true}) {
        plat::Button* button = ofFriends ? board->friendsLeaderboard.Get() : board->globalLeaderboard.Get();
        if (!button) continue;
        auto toggler = button->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
        // The listener holds its own copy of the board and hands a further copy to each menu, so
        // the button still works after OpenMenu has moved its argument away.
        toggler->AddLongPressListener(this, [this, board, ofFriends] { OpenMenu(board, ofFriends); }, 0.5f);
    }
}

void TournamentDialogCheatMediator::OpenMenu(BoardRef board, bool ofFriends) {
    cheatedStatus = std::move(board);
    friends = ofFriends;
    // OnMenuClosed plays any complete pair it finds, so a pair left from an earlier menu must go
    // before the new one opens.
    from.reset();
    to.reset();
    CheatList items;
    // Wraps an action that has no use for the dialog into a menu button. It refers to the local
    // list, so it may be used only until the list is moved into Dispatch.
    auto button = [&items](std::string name, std::function<void()> action) {
        items.push_back(std::make_shared<CheatButton>(
            std::move(name), [action = std::move(action)](Cheat::CheatDialog&) { action(); }, true, true));
    };
    if (ofFriends) {
        button("To Top", [this] { FriendsToTop(); });
        button("Rank Increase", [this] { FriendsRankIncrease(); });
    } else {
        button("To Top", [this] { ToTop(); });
        button("Down", [this] { Down(); });
    }
    CheatDialog->Dispatch("Tournament", std::move(items), [this] { OnMenuClosed(); });
}

void TournamentDialogCheatMediator::ToTop() {
    ITournament* tournament = CurrentTournament();
    if (!cheatedStatus || !tournament || !cheatedStatus->Leaderboard) return;
    std::vector<ITier*> tiers = GetTiersWithScores(*tournament, *cheatedStatus->Leaderboard);
    if (tiers.empty() || !tiers.front()) return;
    from = std::make_shared<LeaderboardPosition>(0, cheatedStatus->PlayerCount);
    // From no points in last place to one point above the top tier's best score in first place:
    // with 500 players and a best of 1200, from (0, 500) to (1201, 1).
    to = std::make_shared<LeaderboardPosition>(tiers.front()->BestScore() + 1, 1);
}

void TournamentDialogCheatMediator::Down() {
    ITournament* tournament = CurrentTournament();
    if (!cheatedStatus || !tournament || !cheatedStatus->Leaderboard || !cheatedStatus->LeaderboardPosition) return;
    const PositionPtr& player = cheatedStatus->LeaderboardPosition;
    std::vector<ITier*> tiers = GetTiersWithScores(*tournament, *cheatedStatus->Leaderboard);
    // The tier is found in the list by pointer, so this lookup must yield the same tier objects as
    // the list; a tier that is not in it ends the move.
    ITier* current = TournamentService->GetTier(*tournament, player->Position(), cheatedStatus->PlayerCount);
    auto at = std::find(tiers.begin(), tiers.end(), current);
    // In the last tier there is no tier below to move to: nothing is remembered.
    if (at == tiers.end() || std::next(at) == tiers.end() || !*std::next(at)) return;
    from = std::make_shared<LeaderboardPosition>(player->Score(), player->Position());
    // With 700 points in 5th place and a next tier whose best place is 11, the climb runs from
    // (700, 5) to (701, 11).
    to = std::make_shared<LeaderboardPosition>(player->Score() + 1, (*std::next(at))->Best());
}

void TournamentDialogCheatMediator::FriendsToTop() {
    if (!cheatedStatus || !FriendsLeaderboardService) return;
    FriendsLeaderboardPtr shown = cheatedStatus->Friends;
    if (!shown || shown->LocalPlayerIndex() < 0 || shown->Entries().empty()) return;
    FriendsLeaderboardPtr previous = FriendsLeaderboardService->CreateLeaderboard(*shown, 0);
    // Read before the score changes and the board is sorted, while the front entry is still the
    // leader. A leader without a rank counts as 0, which gives the player 1.
    const int best = shown->Entries().front().rank ? shown->Entries().front().rank->Score() : 0;
    if (const RankPtr& own = shown->LocalPlayer().rank) own->SetScore(best + 1);
    shown->Sort();
    cheatedStatus->SetFriends(shown, previous);
}

void TournamentDialogCheatMediator::FriendsRankIncrease() {
    if (!cheatedStatus || !FriendsLeaderboardService) return;
    FriendsLeaderboardPtr shown = cheatedStatus->Friends;
    if (!shown || shown->LocalPlayerIndex() < 0) return;
    const int index = shown->LocalPlayerIndex();
    const RankPtr& own = shown->LocalPlayer().rank;
    // The first needs no passing; the board's order is by score, so a place is won by the score of the one ahead.
    if (index == 0 || !own || !shown->Entries()[static_cast<std::size_t>(index) - 1].rank) return;
    // The earlier board has to be made before SetScore, while the player's rank still holds the
    // old score. With 300 points behind a friend's 340, it is created with 300 and the player then
    // gets 341.
    FriendsLeaderboardPtr previous = FriendsLeaderboardService->CreateLeaderboard(*shown, own->Score());
    own->SetScore(shown->Entries()[static_cast<std::size_t>(index) - 1].rank->Score() + 1);
    shown->Sort();
    previous->Sort();
    cheatedStatus->SetFriends(shown, previous);
}

void TournamentDialogCheatMediator::OnMenuClosed() {
    // The board and the flag are taken into locals and the fields cleared first, so the mediator
    // no longer holds the board while the change plays.
    BoardRef board = std::move(cheatedStatus);
    cheatedStatus = nullptr;
    const bool ofFriends = friends;
    friends = false;
    if (!board) return;
    if (ofFriends) {
        board->UpdateFriends();
    } else if (from && to) {
        // Closed without a choice, nothing was remembered and nothing plays.
        TournamentCeremony(board, from, to);
    }
    from.reset();
    to.reset();
}

}  // namespace Harrowdel::Cheat
