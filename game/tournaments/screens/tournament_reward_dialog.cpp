/*
 * Pays out a finished tournament period: it looks up the tier the player reached, shows the prize
 * and credits it to the player's record when claimed. The mediator prepares each board through a
 * promise that fills the reward and tier maps, and opening waits for the board shown first. A
 * weekly opening pays one prize and closes. A daily opening pays the day, turns the dialog around
 * and shows the week, which is claimed in turn if its period is over and only looked at otherwise.
 * The current board decides what a tap or the back button acts on, and the normal and the error
 * route both end in one save and close.
 */
#include "game/tournaments/screens/tournament_reward_dialog.h"

#include <algorithm>
#include <stdexcept>

#include "framework/backend/analytics/game_events.h"
#include "framework/core/log.h"
#include "game/localization/lang.h"
#include "game/tournaments/screens/tournament_china_modification.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(TournamentRewardDialog, Dialog, prizeTitle, dialogTitle, turnTween, turnBackTween, rewardContainer,
              gachaReward, goldReward, diamondReward, gachaRewardAmount, goldRewardAmount, diamondRewardAmount,
              dailyColor, weeklyColor, daily, weekly);
PLAT_REGISTER(TournamentRewardDialogMediator, plat::Component);

namespace {

constexpr const char* kCategory = "Tournament";

// Tolerates an unbound rect, so a layout that lacks one of the parts still opens.
void ShowRect(const plat::Ref<plat::RectTransform>& rect, bool shown) {
    if (rect) rect->GameObject().SetActive(shown);
}

// A single positive part is enough: 0 rolls, 0 gold and 5 diamonds is not empty. OnOpen refuses an
// empty reward and closes the dialog instead of offering a claim.
bool Empty(const IReward& reward) {
    return reward.GachaRolls() <= 0 && reward.Resources().Gold() <= 0 && reward.Resources().Diamonds() <= 0;
}

}  // namespace

// --- The dialog ------------------------------------------------------------------------------------------------------

void TournamentRewardDialog::DoDirectOpen(InstancePtr tournament, bool single, LeaderboardPtr leaderboard) {
    // The mediator's OnPreOpen reads the instance and the single flag kept here, so they have to
    // be in place before it runs.
    tournament_ = std::move(tournament);
    single_ = single;
    leaderboard_ = std::move(leaderboard);
    SetColors(single ? dailyColor : weeklyColor);
    // Identity rotation: a dialog closed in the middle of a turn would otherwise reopen edge-on or
    // askew.
    if (auto content = Content()) content->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void TournamentRewardDialog::SetDialogTitle(const std::string& text) {
    if (dialogTitle) dialogTitle->SetText(text);
}

// The promise resolves when the tween completes. Without content there is nothing to turn and it
// resolves at once, so the claim sequence chained to it still goes on.
plat::Ref<plat::Promise<>> TournamentRewardDialog::Rotate(const kestrel::util::Tween& settings, float angle) {
    auto done = plat::MakePromise<>();
    auto content = Content();
    if (!content) {
        done->Resolve();
        return done;
    }
    settings.RotateY(content->GameObject(), angle).OnComplete(this, [done] { done->Resolve(); });
    return done;
}

// Stops at -90 degrees, where the content stands edge-on to the viewer; that is the moment to swap
// the daily side for the weekly one unseen.
plat::Ref<plat::Promise<>> TournamentRewardDialog::Turn() {
    return Rotate(turnTween, -90.0f);
}

// The colours change before the tween starts, while the content is still edge-on, and the rotation
// then ends at 0, facing the player again.
plat::Ref<plat::Promise<>> TournamentRewardDialog::TurnBack() {
    SetColors(weeklyColor);
    UpdateColors();
    return Rotate(turnBackTween, 0.0f);
}

// Parts with a zero amount are hidden, so the container's layout has to be marked dirty for the
// remaining ones to be arranged anew. With 3 rolls, 0 gold and 50 diamonds, only the rolls and the
// diamonds stay visible.
void TournamentRewardDialog::SetReward(const IReward& reward) {
    ShowRect(gachaReward, reward.GachaRolls() > 0);
    ShowRect(goldReward, reward.Resources().Gold() > 0);
    ShowRect(diamondReward, reward.Resources().Diamonds() > 0);
    if (gachaRewardAmount) gachaRewardAmount->SetText(std::to_string(reward.GachaRolls()));
    if (goldRewardAmount) goldRewardAmount->SetText(std::to_string(reward.Resources().Gold()));
    if (diamondRewardAmount) diamondRewardAmount->SetText(std::to_string(reward.Resources().Diamonds()));
    if (rewardContainer) plat::MarkLayoutDirty(*rewardContainer);
}

// --- The mediator ----------------------------------------------------------------------------------------------------

plat::Ref<plat::Promise<>> TournamentRewardDialogMediator::OnPreOpen(bool reshow) {
    // Shown again over a dialog that closed: the boards stand as they were.
    if (prepared_ && reshow) return DialogMediator<TournamentRewardDialog>::OnPreOpen(reshow);
    prepared_ = true;
    TournamentRewardDialog& dialog = *view;
    if (auto china = dialog.GameObject().GetComponent<TournamentPrelevelChinaModification>()) china->Apply();
    const bool single = dialog.Single();
    open_ = false;
    closing_ = false;
    closeRewardsAction_ = [this](BoardRef board) { Claim(std::move(board)); };
    if (dialog.weekly) dialog.weekly->GameObject().SetActive(!single);
    if (dialog.daily) dialog.daily->GameObject().SetActive(single);
    dialog.SetDialogTitle(Lang ? Lang->Get(single ? "DailyTournamentPrize" : "WeeklyTournamentPrize") : "");
    ShowRect(dialog.rewardContainer, true);
    if (dialog.prizeTitle) dialog.prizeTitle->GameObject().SetActive(true);
    // Stays off until OnOpen has checked the reward; Claim also ignores calls while the button is
    // off.
    if (auto bottom = dialog.BottomButton()) bottom->SetInteractable(false);
    rewards_.clear();
    rewardTiers_.clear();
    claimed_.clear();
    initPromises_.clear();
    claimed_[Key(dialog.daily)] = false;
    claimed_[Key(dialog.weekly)] = false;
    const InstancePtr& instance = dialog.Tournament();
    auto failed = plat::MakePromise<>();
    if (!instance || !dialog.weekly || (single && !dialog.daily)) {
        HandleError("InitSection: board == null", true, nullptr);
        failed->ReportFail(std::runtime_error("No Rewards"));
        return failed;
    }
    const Harrowdel::Player& record = *Player->Data();
    // The week is prepared for a daily opening too, since its board is on the other side of the
    // turn.
    initPromises_[Key(dialog.weekly)] =
        InitSection(record.spanningTournament.Id.value_or(""), dialog.weekly, instance->Spanning());
    if (single)
        initPromises_[Key(dialog.daily)] =
            InitSection(record.tournamentProgress.TournamentId.value_or(""), dialog.daily, instance->Single());
    current_ = single ? BoardRef(dialog.daily) : BoardRef(dialog.weekly);
    auto shown = plat::MakePromise<>();
    // Only the board shown first holds up the opening. In a daily opening the week may still be
    // loading; Claim waits for its promise later.
    plat::Ref<plat::Promise<>> ready = initPromises_[Key(current_)];
    ready->Then(this, [this, shown, reshow] {
        auto found = rewards_.find(Key(current_));
        if (found == rewards_.end()) {
            shown->ReportFail(std::runtime_error("No Rewards"));
            return;
        }
        view->SetReward(found->second);
        SetBottom([this](BoardRef) { Claim(current_); });
        DialogMediator<TournamentRewardDialog>::OnPreOpen(reshow)->Then(this, [shown] { shown->Resolve(); });
    });
    ready->Fail(this, [shown](const plat::Error& error) { shown->ReportFail(error); });
    return shown;
}

// Earlier listeners are dropped, so one tap never runs two actions. The action receives the board
// current at the time of the tap, not the one current when it was set.
void TournamentRewardDialogMediator::SetBottom(Action action) {
    auto bottom = view->BottomButton();
    if (!bottom) return;
    bottom->onClick.RemoveAllListeners();
    bottom->onClick.AddListener(this, [this, action] { action(current_); });
}

// Fetches the board if needed, fills it, then derives the tier and reward from the player's place
// and the number of players. The promise resolves only after both maps are written, because its
// followers read them straight away. A failure at any step goes through the local fail, which logs
// it, closes the dialog and rejects the promise.
plat::Ref<plat::Promise<>> TournamentRewardDialogMediator::InitSection(std::string serverId, BoardRef board,
                                                                       InstanceInfoPtr info) {
    auto section = plat::MakePromise<>();
    const InstancePtr instance = view->Tournament();
    ProfileRef profile = SocialService ? SocialService->PlayerProfile().Data() : ProfileRef();
    auto fail = [this, section, board](const std::string& issue) {
        HandleError("InitSection failed: " + issue, true, board);
        section->ReportFail(std::runtime_error(issue));
    };
    auto start = [this, serverId, board, info, instance, profile, section, fail] {
        plat::Ref<plat::Promise<>> populated = board->Init(serverId, instance, info, profile, false, false, false);
        populated->Then(this, [this, board, info, instance, section, fail] {
            plat::Ref<ITournament> tournament(instance->Tournament().Get());
            if (!tournament) {
                HandleError("InitSection: tournament == NULL", false, board);
                fail("InitSection: tournament == NULL");
                return;
            }
            if (!board->LeaderboardPosition) {
                HandleError("InitSection: board.LeaderboardPosition == NULL", false, board);
                fail("InitSection: board.LeaderboardPosition == NULL");
                return;
            }
            const int place = board->LeaderboardPosition->Position();
            ITier* tier = tournament->GetTier(place, board->PlayerCount);
            if (!tier) {
                HandleError("InitSection: tier == NULL", false, board);
                fail("InitSection: tier == NULL");
                return;
            }
            std::vector<ITier*> tiers = tournament->Tiers();
            int index = -1;
            // The tier is found by identity in the tournament's list, as its index is what quests
            // and the week's record use. The third tier in the list gives index 2.
            for (std::size_t i = 0; i < tiers.size(); ++i)
                if (tiers[i] == tier) index = static_cast<int>(i);
            if (index < 0) HandleError("InitSection: rewardTier < 0", false, board);
            // The last argument tells a daily reward from a weekly one by comparing the info with
            // the instance's single part.
            rewards_[Key(board)] =
                TournamentService->GetReward(*tournament, place, board->PlayerCount, info == instance->Single());
            rewardTiers_[Key(board)] = index;
            section->Resolve();
        });
        populated->Fail(this, [fail](const plat::Error& error) { fail(error.What()); });
    };
    // A part still running reads its board from the cache, which only a fetch fills: fetched first.
    if (info && !info->Past() && !serverId.empty()) {
        auto fetched = LeaderboardService->GetLeaderboard(serverId, *instance->Tournament());
        fetched->Then(this, [start](const LeaderboardPtr&) { start(); });
        fetched->Fail(this, [fail](const plat::Error& error) { fail(error.What()); });
    } else {
        start();
    }
    return section;
}

// The claim is unlocked only with a place above 0 and a reward that holds something. Otherwise the
// error route saves and closes, and the back button stays without effect because the open flag was
// never set.
void TournamentRewardDialogMediator::OnOpen() {
    DialogMediator<TournamentRewardDialog>::OnOpen();
    auto found = rewards_.find(Key(current_));
    if (current_ && current_->LeaderboardPosition && current_->LeaderboardPosition->Position() > 0 &&
        found != rewards_.end() && !Empty(found->second)) {
        open_ = true;
        if (auto bottom = view->BottomButton()) bottom->SetInteractable(true);
        return;
    }
    HandleError("OnOpen: Requirements not met", true, current_);
}

// Back does what the bottom button does, so leaving this way claims the prize rather than dropping
// it. Before OnOpen has accepted the reward it does nothing.
void TournamentRewardDialogMediator::OnBackButtonPressed() {
    if (open_ && closeRewardsAction_) closeRewardsAction_(current_);
}

// Pays each board at most once per opening. The board is marked claimed and the button turned off
// before the wait, so a second tap while the board is still loading is dropped.
void TournamentRewardDialogMediator::Claim(BoardRef board) {
    auto bottom = view->BottomButton();
    if (!board || claimed_[Key(board)] || (bottom && !bottom->Interactable())) return;
    claimed_[Key(board)] = true;
    if (bottom) bottom->SetInteractable(false);
    auto ready = initPromises_.find(Key(board));
    if (ready == initPromises_.end()) return;
    ready->second->Then(this, [this, board] { ClaimProcedure(board); });
}

// Credits one board's reward and moves on. A weekly claim clears the week's progress, saves and
// closes; a daily claim clears the day's progress and turns to the week. The changes are made on
// the record in memory, and SaveAndClose writes them.
void TournamentRewardDialogMediator::ClaimProcedure(BoardRef board) {
    TournamentRewardDialog& dialog = *view;
    const bool single = board.Peek() == dialog.daily.Peek();
    auto reward = rewards_.find(Key(board));
    if (reward == rewards_.end()) {
        HandleError("ClaimProcedure: Reward not found", true, board);
        return;
    }
    auto tier = rewardTiers_.find(Key(board));
    if (tier == rewardTiers_.end()) {
        HandleError("ClaimProcedure: Tier not found", true, board);
        return;
    }
    Harrowdel::Player& record = *Player->Data();
    const InstancePtr& instance = dialog.Tournament();
    // The week is over when the period in the player's record is no longer the current one, for
    // example a record of period 7 while period 8 runs.
    const bool spanOver = record.spanningTournament.Period != instance->Spanning()->CurrentPeriod();
    // The tier quests keep the best tier reached: 1 for the best.
    if (QuestService) QuestService->SetProgress(single ? "tt" : "tt7", tier->second + 1, false);
    if (single) {
        if (QuestService && board->LeaderboardPosition && board->LeaderboardPosition->Position() == 1)
            QuestService->Progress("wt");
        // The day's tier is entered in the week's record under the day's index, and the weekly
        // board is refilled with it while still hidden, so it is up to date when the dialog turns.
        record.spanningTournament.SetResult(instance->SpanningIndex(), tier->second);
        if (dialog.weekly) dialog.weekly->PopulateWith(record, tier->second);
    }
    const Reward paid = reward->second;
    Inventory->Add(paid.Resources(), ResourceSource::TOURNAMENT);
    record.freeGachaRolls += paid.GachaRolls();
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    if (!single) {
        record.spanningTournament = SpanningTournamentProgress();
        SaveAndClose();
        return;
    }
    record.tournamentProgress = TournamentProgress();
    // With the week still running there is no second prize: button and back now just save and
    // close. If the week is over, both keep the claim action, which pays the weekly board once
    // AfterTurn has made it current.
    if (!spanOver) {
        SetBottom([this](BoardRef) { SaveAndClose(); });
        closeRewardsAction_ = [this](BoardRef) { SaveAndClose(); };
    }
    dialog.Turn()->Then(this, [this] {
        AfterTurn();
        // The board and the button come back only after the turn has ended, so a tap during the
        // animation cannot claim the week.
        view->TurnBack()->Then(this, [this] {
            if (view->weekly) view->weekly->SetInteractable(true);
            if (auto bottom = view->BottomButton()) bottom->SetInteractable(true);
        });
    });
}

// Runs between the two halves of the turn and dresses the dialog as its weekly side: prize title
// and reward if the week is over, standings and an Ok button if it goes on.
void TournamentRewardDialogMediator::AfterTurn() {
    TournamentRewardDialog& dialog = *view;
    if (dialog.daily) dialog.daily->GameObject().SetActive(false);
    if (dialog.weekly) {
        dialog.weekly->GameObject().SetActive(true);
        dialog.weekly->SetInteractable(false);
    }
    const Harrowdel::Player& record = *Player->Data();
    const bool spanOver = record.spanningTournament.Period != dialog.Tournament()->Spanning()->CurrentPeriod();
    auto weeklyReward = rewards_.find(Key(dialog.weekly));
    if (weeklyReward == rewards_.end()) HandleError("ClaimProcedure: Missing weekly reward", false, dialog.weekly);
    if (spanOver) {
        dialog.SetDialogTitle(Lang ? Lang->Get("WeeklyTournamentPrize") : "");
        if (weeklyReward != rewards_.end()) dialog.SetReward(weeklyReward->second);
    } else {
        dialog.SetBottomButtonText(Lang ? Lang->Get("Ok") : "Ok");
        dialog.SetDialogTitle(Lang ? Lang->Get("WeeklyTournamentStandings") : "");
    }
    ShowRect(dialog.rewardContainer, spanOver);
    if (dialog.prizeTitle) dialog.prizeTitle->GameObject().SetActive(spanOver);
    // From here on the button and the back action receive the weekly board, which is what lets the
    // claim set up for the day also serve the week.
    current_ = dialog.weekly;
    if (initPromises_.find(Key(dialog.weekly)) == initPromises_.end())
        HandleError("Missing weekly initPromise", false, dialog.weekly);
}

// The button, the back action and the error route can all arrive here; the flag lets only the
// first one save. The dialog closes after the save has resolved, and OnPreOpen clears the flag for
// the next full opening.
void TournamentRewardDialogMediator::SaveAndClose() {
    if (closing_) return;
    closing_ = true;
    if (ResourcesChanged) ResourcesChanged->Dispatch();
    Player->SaveNow(nullptr)->Then(this, [this] { Close(); });
}

// Every issue goes to analytics and the log with the player and board ids, either of which may be
// empty. With close false the caller carries on; with close true the error overlay is shown and
// the dialog saves and closes.
void TournamentRewardDialogMediator::HandleError(const std::string& issue, bool close, const BoardRef& board) {
    if (Analytics) Analytics->Get<ErrorEvent>()->Send(kCategory, "RewardDialog(" + issue + ")");
    const std::string player = SocialService && SocialService->PlayerProfile().Data()
                                   ? SocialService->PlayerProfile().Data()->PlayerId()
                                   : std::string();
    kestrel::debug::Log::Warning("TournamentRewardDialog: " + issue + " (player: " + player +
                                 ", tournament: " + (board ? board->ServerId : std::string()) + ")");
    if (!close) return;
    if (LoadingOverlay)
        LoadingOverlay->Show(plat::Ref<plat::Object>(this), true, std::string("TournamentLoadingError"), std::nullopt,
                             nullptr);
    SaveAndClose();
}

}  // namespace Harrowdel
