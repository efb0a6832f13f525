// The full leaderboard of a daily or weekly tournament: the tournament's title over a scrolling table of its tier
// sections. The table fills before the dialog shows, scrolls once it is open and empties when it closes, so that a
// dialog shown again holds only the sections of that opening.
#pragma once

#include <string>
#include <vector>

#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/tournaments/screens/leaderboard_views.h"
#include "platform/ui/selectable.h"

namespace plat {
class CanvasGroup;
class Text;
}  // namespace plat

namespace Harrowdel {

using HighscoreSections = std::vector<LeaderboardSection>;

class ITournamentHighscoreDialog : public virtual IDirectOpenDialog<std::string, HighscoreSections, InstancePtr> {
  public:
    virtual InstancePtr Tournament() const = 0;
};

class TournamentHighscoreDialog : public DirectOpenDialog<std::string, HighscoreSections, InstancePtr>,
                                  public ITournamentHighscoreDialog {
  public:
    plat::Ref<plat::Text> tournamentName;
    plat::Ref<LeaderboardTable> table;
    // Optional: the score of the run under way.
    plat::Ref<plat::CanvasGroup> currentAttemptRoot;
    plat::Ref<plat::Text> currentScoreLabel;

    InstancePtr Tournament() const override { return tournament_; }
    const HighscoreSections& Leaderboard() const { return leaderboard_; }
    ILeaderboardTable* Table() const { return table.Peek(); }
    void SetCurrentAttempt(int score, int dungeon);

  protected:
    void Awake() override;
    void DoDirectOpen(std::string title, HighscoreSections sections, InstancePtr instance) override;

  private:
    HighscoreSections leaderboard_;
    InstancePtr tournament_;
};

template <class D>
class TournamentHighscoreDialogBaseMediator : public DialogMediator<D> {
  public:
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override {
        if (auto* table = this->view->Table()) table->SetScrollable(false);
        return PopulateLeaderboard(reshow);
    }

  protected:
    virtual plat::Ref<plat::Promise<>> PopulateLeaderboard(bool reshow) {
        if (auto* table = this->view->Table()) {
            // Shown again (back from a profile) the table holds the rows of the first showing: it is built anew.
            table->Clear();
            table->Populate(this->view->Leaderboard());
        }
        return DialogMediator<D>::OnPreOpen(reshow);
    }
    void OnOpen() override {
        DialogMediator<D>::OnOpen();
        if (auto* table = this->view->Table()) table->SetScrollable(true);
        if (auto close = this->view->CloseDialogButton()) {
            close->onClick.RemoveAllListeners();
            close->onClick.AddListener(this, [this] { this->Close(); });
        }
    }
    void OnBackButtonPressed() override { this->Close(); }
    void DoClose() override {
        if (auto* table = this->view->Table()) table->Clear();
        DialogMediator<D>::DoClose();
    }
};

class TournamentHighscoreDialogMediator : public TournamentHighscoreDialogBaseMediator<TournamentHighscoreDialog> {};

class TournamentHighscoreDialogProxy
    : public DialogProxyOf<TournamentHighscoreDialog, std::string, HighscoreSections, InstancePtr>,
      public ITournamentHighscoreDialog {
  public:
    InstancePtr Tournament() const override {
        auto dialog = this->Instance();
        return dialog ? dialog->Tournament() : InstancePtr();
    }
};

}  // namespace Harrowdel
