// The prize of a finished tournament part: the board of the part with the player's final place, the reward of the
// tier reached and a claim button. A claimed daily prize turns the dialog edge-on to the weekly board: the weekly
// prize follows when the week is over too, else the week's standings with "Ok". Each board pays once an opening;
// the player record is saved before the dialog closes, so a prize is paid once also when the game goes meanwhile.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/engine/loading_overlay.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/player/inventory.h"
#include "game/player/sync/resource_container.h"
#include "game/quests/quest_service.h"
#include "game/tournaments/screens/tournament_status_board.h"

namespace plat {
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

class ILang;

// Told by the tournament prize step of the start-up that the start-up has passed it; the tournament menu listens.
class TournamentRewardStartupSignal : public plat::Signal<> {};

// A dialog that holds a daily and a weekly status board.
class ITournamentAwareDialog {
  public:
    virtual ~ITournamentAwareDialog() = default;
    virtual plat::Ref<TournamentStatusBoard> Daily() = 0;
    virtual plat::Ref<SpanningTournamentStatusBoard> Weekly() = 0;
};

class ITournamentRewardDialog : public virtual IDirectOpenDialog<InstancePtr, bool, LeaderboardPtr>,
                                public virtual ITournamentAwareDialog {};

class TournamentRewardDialog : public DirectOpenDialog<InstancePtr, bool, LeaderboardPtr>,
                               public ITournamentRewardDialog {
  public:
    plat::Ref<plat::Text> prizeTitle;
    plat::Ref<plat::Text> dialogTitle;
    kestrel::util::Tween turnTween;
    kestrel::util::Tween turnBackTween;
    plat::Ref<plat::RectTransform> rewardContainer;
    plat::Ref<plat::RectTransform> gachaReward;
    plat::Ref<plat::RectTransform> goldReward;
    plat::Ref<plat::RectTransform> diamondReward;
    plat::Ref<plat::Text> gachaRewardAmount;
    plat::Ref<plat::Text> goldRewardAmount;
    plat::Ref<plat::Text> diamondRewardAmount;
    std::shared_ptr<DialogColor> dailyColor;
    std::shared_ptr<DialogColor> weeklyColor;
    plat::Ref<TournamentStatusBoard> daily;
    plat::Ref<SpanningTournamentStatusBoard> weekly;

    bool Single() const { return single_; }
    const InstancePtr& Tournament() const { return tournament_; }
    const LeaderboardPtr& Leaderboard() const { return leaderboard_; }
    plat::Ref<TournamentStatusBoard> Daily() override { return daily; }
    plat::Ref<SpanningTournamentStatusBoard> Weekly() override { return weekly; }
    void SetDialogTitle(const std::string& text);
    // Turns the content edge-on; then back, in the weekly colours.
    plat::Ref<plat::Promise<>> Turn();
    plat::Ref<plat::Promise<>> TurnBack();
    // Shows the items the reward pays, with their amounts.
    void SetReward(const IReward& reward);

  protected:
    void DoDirectOpen(InstancePtr tournament, bool single, LeaderboardPtr leaderboard) override;

  private:
    plat::Ref<plat::Promise<>> Rotate(const kestrel::util::Tween& settings, float angle);

    bool single_ = true;
    InstancePtr tournament_;
    LeaderboardPtr leaderboard_;
};

class TournamentRewardDialogMediator : public DialogMediator<TournamentRewardDialog> {
  public:
    plat::Inject<IInventoryController> Inventory;
    plat::Inject<ITournamentService> TournamentService;
    plat::Inject<ILeaderboardService> LeaderboardService;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<ISocialService> SocialService;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;
    plat::InjectOptional<IQuestService> QuestService;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;
    plat::InjectOptional<ILoadingOverlay> LoadingOverlay;
    plat::InjectOptional<ILang> Lang;

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void OnOpen() override;
    void OnBackButtonPressed() override;

  private:
    using BoardRef = plat::Ref<TournamentStatusBoard>;
    using Action = std::function<void(BoardRef)>;

    plat::Ref<plat::Promise<>> InitSection(std::string serverId, BoardRef board, InstanceInfoPtr info);
    void Claim(BoardRef board);
    void ClaimProcedure(BoardRef board);
    void AfterTurn();
    void SaveAndClose();
    void HandleError(const std::string& issue, bool close, const BoardRef& board);
    void SetBottom(Action action);
    const TournamentStatusBoard* Key(const BoardRef& board) const { return board.Peek(); }

    bool prepared_ = false;
    bool open_ = false;
    bool closing_ = false;
    std::map<const TournamentStatusBoard*, Reward> rewards_;
    std::map<const TournamentStatusBoard*, int> rewardTiers_;
    std::map<const TournamentStatusBoard*, plat::Ref<plat::Promise<>>> initPromises_;
    std::map<const TournamentStatusBoard*, bool> claimed_;
    BoardRef current_;
    Action closeRewardsAction_;
};

class TournamentRewardDialogProxy : public DialogProxyOf<TournamentRewardDialog, InstancePtr, bool, LeaderboardPtr>,
                                    public ITournamentRewardDialog {
  public:
    plat::Ref<TournamentStatusBoard> Daily() override {
        auto dialog = Instance();
        return dialog ? dialog->Daily() : plat::Ref<TournamentStatusBoard>();
    }
    plat::Ref<SpanningTournamentStatusBoard> Weekly() override {
        auto dialog = Instance();
        return dialog ? dialog->Weekly() : plat::Ref<SpanningTournamentStatusBoard>();
    }
};

}  // namespace Harrowdel
