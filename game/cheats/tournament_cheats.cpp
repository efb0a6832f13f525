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

namespace {

// Only a tournament leg's HUD holds the piece; in any other level the binding is never used.
void BindTournamentLevelCheats(AbstractSceneContext& context, DialogBinder&) {
    kestrel::context::GameContext& game = context;
    game.Mediation().Bind<TournamentChallenge>().To<TournamentChallengeCheatMediator>();
}

SceneExtensionRegistrar tournamentLevelCheats("Main", &BindTournamentLevelCheats);

const std::vector<int> kSteps = {-1000, -100, -10, 10, 100, 1000};

}  // namespace

void TournamentChallengeCheatMediator::OnRegister() {
    TournamentChallengeMediator::OnRegister();
    for (plat::Text* text : {view->scoreText.Get(), view->highscoreText.Get(), view->scoreMultiplierText.Get()}) {
        if (!text) continue;
        // The figures take no touches in play; the press must reach them here.
        text->SetRaycastTarget(true);
        auto toggler = text->GameObject().GetOrAddComponent<Harrowdel::UIToggler>();
        toggler->AddLongPressListener(this, &TournamentChallengeCheatMediator::OpenMenu, 0.5f);
    }
}

void TournamentChallengeCheatMediator::ChangeScore(int amount) {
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

}  // namespace Harrowdel::Cheat
