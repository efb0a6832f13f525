/*
 * Holds the title, sections and tournament of one opening for the mediator to show, along with an
 * optional panel for the current attempt's score. That panel starts out transparent and appears
 * only once SetCurrentAttempt receives a score of at least 1.
 */
#include "game/tournaments/screens/highscore_dialog.h"

#include "platform/core/reflect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(TournamentHighscoreDialog, Dialog, tournamentName, table, currentAttemptRoot, currentScoreLabel);
PLAT_REGISTER(TournamentHighscoreDialogMediator, plat::Component);

void TournamentHighscoreDialog::Awake() {
    DirectOpenDialog::Awake();
    if (currentAttemptRoot) currentAttemptRoot->SetAlpha(0.0f);
}

void TournamentHighscoreDialog::DoDirectOpen(std::string title, HighscoreSections sections, InstancePtr instance) {
    if (tournamentName) tournamentName->SetText(std::move(title));
    leaderboard_ = std::move(sections);
    tournament_ = std::move(instance);
}

// A score below 1 hides the panel again, so a value from an earlier call does not linger.
void TournamentHighscoreDialog::SetCurrentAttempt(int score, int) {
    if (!currentAttemptRoot) return;
    if (score < 1) {
        currentAttemptRoot->SetAlpha(0.0f);
        return;
    }
    currentAttemptRoot->SetAlpha(1.0f);
    if (currentScoreLabel) currentScoreLabel->SetText(TournamentUtil::FormatScore(score));
}

}  // namespace Harrowdel
