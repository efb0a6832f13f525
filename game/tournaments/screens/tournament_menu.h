// The tournament entry of the main menu: a countdown while the day's tournament is closing or over, the player's
// daily and weekly scores with their estimated places, the week's strip, a chest and a badge while a prize waits,
// and a hint to join. A tap claims a waiting prize first; otherwise it joins the day's and the week's boards on the
// server and opens the tournament's lobby.
#pragma once

#include <memory>
#include <string>

#include "framework/backend/analytics/engine_analytics.h"
#include "framework/core/coroutine_starter.h"
#include "framework/engine/component.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "framework/util/countdown.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/meta/core/main_menu.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "game/tournaments/screens/tournament_reward_dialog.h"
#include "game/tournaments/screens/tournament_status_board.h"
#include "game/tournaments/service/leaderboard_service.h"
#include "game/tournaments/service/tournament_service.h"
#include "game/tournaments/widgets/tournament_widgets.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace plat {
class Button;
class GameObject;
class Text;
}  // namespace plat

namespace Harrowdel {

class ILang;

class ITournamentMenuUI {
  public:
    virtual ~ITournamentMenuUI() = default;
    virtual plat::Ref<plat::Button> Button() const = 0;
    // When set, the next tap shows the rules before the lobby.
    virtual void SetRules(bool rules) = 0;
    virtual const InstancePtr& Tournament() const = 0;
};

class TournamentMenuUI : public kestrel::engine::EngineComponent, public ITournamentMenuUI, public IMainMenuElement {
  public:
    plat::Ref<TournamentResultContainer> dailyContainer;
    plat::Ref<TournamentResultContainer> weeklyContainer;
    plat::Ref<SpanningTournamentStatus> weeklyStatus;
    plat::Ref<plat::Text> noConnectionText;
    plat::Ref<plat::Text> joinText;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> timerContainer;
    plat::Ref<plat::Text> timer;
    plat::Ref<UnlockableFeature> unlockableFeature;
    plat::Ref<HudNotification> hudNotification;

    plat::Ref<plat::Button> Button() const override { return button; }
    void SetRules(bool rules) override { rules_ = rules; }
    bool Rules() const { return rules_; }
    const InstancePtr& Tournament() const override { return tournament_; }
    void SetTournament(InstancePtr tournament) { tournament_ = std::move(tournament); }
    IUnlockableFeature* Unlockable() override { return unlockableFeature.Peek(); }
    int TimerFontSize() const;

    // The note on a failed connection always hides; the hint shows while the player has joined neither board.
    void InitState(bool joinTournamentRequired);
    // An empty text hides the countdown.
    void SetTimer(const std::string& text);
    // Kept, so that an unlock, which opens the button, leaves it as the tournament's state asks.
    void SetInteractable(bool interactable);
    bool WantsTaps() const { return wantsTaps_; }

  private:
    bool rules_ = false;
    bool wantsTaps_ = false;
    InstancePtr tournament_;
};

class TournamentMenuUIMediator : public ViewMediator<TournamentMenuUI> {
  public:
    plat::InjectOptional<IRulesDialog> RulesDialog;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<ITournamentService> TournamentService;
    plat::InjectOptional<ILeaderboardService> LeaderboardService;
    plat::InjectOptional<ITournamentRewardDialog> RewardDialog;
    plat::InjectOptional<ITournamentPrelevelDialog> PrelevelDialog;
    plat::InjectOptional<kestrel::context::ICoroutineStarter> CoroutineStarter;
    plat::InjectOptional<DialogCountSignal> DialogCount;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<ILoadingOverlay> LoadingOverlay;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;
    plat::InjectOptional<TournamentRewardStartupSignal> rewardStartupSignal;
    // The scene's start, named by the application's bindings.
    plat::InjectOptional<plat::Promise<>> startPromise{"StartPromise"};

    void OnRegister() override;

  protected:
    void OnDestroy() override;

  private:
    using Test = bool (*)(const TournamentInstanceInfo&, const Harrowdel::Player&);
    using Handler = void (*)(const ITournamentInstance&, const std::string&, Harrowdel::Player&);
    using IdReader = std::string (*)(const Harrowdel::Player&);

    void InitTournament();
    void InitTournamentState();
    void DropCounter();
    void OnTimerText(const std::string& text);
    void OnTournamentChange();
    void OnClick();
    void OnDialog(const int& count, const bool& open, const plat::Ref<IDialog>& dialog);
    void OnRewardStartup();
    void OnUnlocked();
    void OpenLobby();
    void ShowError();
    void ShowPosition(const std::string& serverId, int score, bool daily);
    plat::Ref<plat::Promise<>> PrepareLeaderboard();
    plat::Ref<plat::Promise<>> Join(const std::string& type, const InstanceInfoPtr& part, Test test, Handler handler,
                                    IdReader serverId);
    plat::Routine ReinitLater();

    plat::Ref<kestrel::util::ICounter> tournamentCounter_;
    plat::Ref<plat::Promise<>> preparationPromise_;
    bool dialogListening_ = false;
    bool destroyed_ = false;
};

}  // namespace Harrowdel
