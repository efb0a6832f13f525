// The guild dialog's titan tab: the current titan while its battle runs, or the next one's silhouette between
// battles; its stars, hit points and countdown; the player's attempts and their recharge; the members ranked by
// their damage in this battle; the battle button, which opens the titan's pre-level dialog, and the titan's rules.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/countdown.h"
#include "game/guilds/guild.h"
#include "game/social/social_profile.h"
#include "game/titans/titans_service.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace plat {
class Button;
class Image;
class Text;
}  // namespace plat

namespace kestrel::io {
class IRootResourceManager;
}

namespace Harrowdel {

class IGuildFeature;
class IGuildService;
class ILang;
class IMetaRecorder;
class IPrelevelDialog;
class IRulesDialog;
class ISocialService;
class ITitanLevelBalancer;
class TitanLeaderBoardItem;

// What the tab shows of the titans service's state.
struct TitanTabState {
    // The current titan while its battle runs, else the next one.
    const ITitanData* titan = nullptr;
    const ITitanTier* tier = nullptr;
    bool active = false;
    // The guild has killed the current titan.
    bool dead = false;
    int remainingHitPoints = 0;
    int totalHitPoints = 0;
    // The countdown follows the current titan's end while it can be fought, else the next titan's start.
    bool timerToCurrentEnd = false;
    const char* timerTitleKey = "TitanTimerTitleNext";
    bool showTries = false;
    int attempts = 0;
    int maxAttempts = 0;
    bool battleShown = false;

    static TitanTabState Of(const ITitansService& service, const TitanInstancePtr& instance);
};

// One member's damage in the battle shown; a member whose last battle was another counts none.
struct TitanTabContributor {
    std::string playerId;
    std::string name;
    int damage = 0;
};

// The members in rank order, the most damage first; members of equal damage keep the guild's order.
std::vector<TitanTabContributor> RankTitanContributors(const std::vector<plat::Ref<ISocialProfile>>& members,
                                                       const std::string& battleId);

class GuildTitanTab : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> titanName;
    plat::Ref<plat::Image> titanBackground;
    plat::Ref<plat::Image> titanFace;
    plat::Ref<plat::GameObject> silhouette;
    std::vector<plat::Ref<plat::GameObject>> stars;
    plat::Ref<plat::Image> healthBar;
    plat::Ref<plat::Text> healthText;
    plat::Ref<plat::Text> timerText;
    plat::Ref<plat::Text> timerDescription;
    plat::Ref<plat::GameObject> tries;
    plat::Ref<plat::Text> triesText;
    // Its parent is shown while an attempt recharges.
    plat::Ref<plat::Text> tryTimerText;
    plat::Ref<plat::Button> battleButton;
    plat::Ref<plat::GameObject> disabledBattle;
    plat::Ref<plat::Button> infoButton;
    plat::Ref<TitanLeaderBoardItem> contributorTemplate;

    void SetTimerText(const std::string& text);
    void SetTryTimerText(const std::string& text);
    void ShowTryTimer(bool shown);
    void SetAttempts(int attempts, int maxAttempts, bool ready);
};

// Feeds the tab from the titans service and starts the titan's fight.
class GuildTitanTabMediator : public ViewMediator<GuildTitanTab> {
  public:
    plat::Inject<ITitansService> TitansService;
    plat::Inject<IGuildService> GuildService;
    plat::Inject<ISocialService> SocialService;
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<ITitanLevelBalancer> LevelBalancer;
    plat::InjectOptional<plat::Promise<plat::Ref<IGuildFeature>>> GuildFeaturePromise;
    plat::InjectOptional<IPrelevelDialog> PrelevelDialog;
    plat::InjectOptional<IRulesDialog> RulesDialog;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<kestrel::io::IRootResourceManager> Resources;

    void OnRegister() override;
    void OnRemove() override;

    void UpdateTitanInfo(const TitanInstancePtr& instance);
    void UpdateAttempts();
    void OpenTitanPrelevelDialog();
    void OpenRulesDialog();
    const std::vector<plat::Ref<TitanLeaderBoardItem>>& Rows() const { return rows_; }

  protected:
    void OnDestroy() override;

  private:
    void RedrawCurrent();
    void OnGuild(const GuildRef& guild);
    void RedrawContributors();
    void UpdateContributorList(const TitanInstancePtr& instance);
    void RefreshAttemptCounter(bool start);
    void AddAttempt();
    void FollowTimer(plat::Ref<kestrel::util::ICounter> counter);
    void StopTimer();
    plat::Routine UpdateCurrentTitanCounter();
    void ApplySprite(plat::Image* image, const kestrel::io::SpriteHandle& handle);
    std::string Text(const std::string& key);

    plat::Ref<IGuildFeature> guildFeature_;
    plat::Ref<kestrel::util::ICounter> titanTimerCounter_;
    plat::Ref<kestrel::util::ICounter> currentTitanEndCounter_;
    plat::Ref<kestrel::util::ICounter> attemptCounter_;
    std::vector<plat::Ref<TitanLeaderBoardItem>> rows_;
    // The guild whose member profiles the rows follow.
    GuildRef watchedGuild_;
    bool listening_ = false;
};

}  // namespace Harrowdel
