// A titan fight as the level road plays it: the parameters the titan tab records for it, which bind the fight's
// damage recorder and its end dialog into the level scene; the ender that wins the fight once the titan is dead and
// opens that dialog in place of the win and fail dialogs; and the end dialog, which posts the fight's damage to the
// guild before it shows the titan's remaining health, the player's damage and attempts, and a retry.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/engine/rolling_banner.h"
#include "framework/util/tween_settings.h"
#include "game/app/level/level_ender.h"
#include "game/data/level_parameters.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/level/core/titan_recorder.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/titans/titans_service.h"

namespace plat {
class Button;
class Image;
class Text;
}  // namespace plat

namespace kestrel::analytics {
class IAnalytics;
}

namespace Harrowdel {

class IGridController;
class IQuestService;
class ITitanView;

class IBattleRules;

class TitanLevelParameters : public LevelParameters {
  public:
    explicit TitanLevelParameters(std::string title);

    std::string Title() const override { return title_; }
    std::string LevelEnderType() const override { return "TitanLevelEnder"; }
    void InjectExtra(plat::Context& sceneContext) override;

  private:
    std::string title_;
};

class ITitanLevelEndDialog : public virtual ILevelEndDialog {};

// No titan left standing ends the fight as won.
class TitanLevelEnder : public LevelEnderDelegate {
  public:
    plat::Inject<ITitanLevelEndDialog> Dialog;
    plat::Inject<IGridController> Grid;
    plat::InjectOptional<IQuestService> Quests;

    bool SupportRevive() override { return false; }
    bool ForceEnded() override { return !TitanStanding(); }
    bool Victory() override { return !TitanStanding(); }
    void EndLevel(bool win) override;

  private:
    bool TitanStanding() const;
};

// What the end dialog shows of a finished fight.
struct TitanFightEnd {
    int remainingHealth = 0;
    int totalHitPoints = 0;
    int stars = 0;
    int damage = 0;
    int attempts = 0;
    int maxAttempts = 0;

    // titanHealth is the in-level titan's health when the grid holds exactly one titan. Once the guild has killed
    // the titan, this fight's damage included, the health is 0 whatever the titan in the level kept.
    static TitanFightEnd Of(const ITitanInstance* battle, std::optional<int> titanHealth, int damage,
                            const ITitansService& service);
};

// The skill uses of a finished level: the sum of the skill counts that its counters collect into a fresh record.
int TitanSkillUses(const IGameCounter& counters);

// The figures of one layout of the end dialog: for a titan that still stands, and for one that has fallen.
class TitanLevelEndDialogParts : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> titanName;
    std::vector<plat::Ref<plat::GameObject>> titanStars;
    plat::Ref<plat::Image> titanHealthBar;
    plat::Ref<plat::Text> titanHealthText;
    plat::Ref<plat::Text> damageText;
    // Optional: a fallen titan offers no retry.
    plat::Ref<plat::Text> attemptsText;
    plat::Ref<plat::Button> retryButton;
    plat::Ref<plat::GameObject> retryButtonInactive;
    plat::Ref<plat::Button> exitButton;
    plat::Ref<RollingBanner> rollingBanner;
    std::vector<plat::Ref<plat::GameObject>> popups;
};

class TitanLevelEndDialog : public LevelEndDialog, public ITitanLevelEndDialog {
  public:
    plat::Ref<TitanLevelEndDialogParts> titanAliveParts;
    plat::Ref<TitanLevelEndDialogParts> titanDeadParts;
    plat::Ref<plat::Image> titanAliveImage;
    plat::Ref<plat::Image> titanDeadImage;
    std::shared_ptr<kestrel::audio::SoundClip> openSound;
    // Where a titan from the board may stand in the dialog.
    plat::Ref<plat::Transform> titanRoot;
    // The developers' figures of the fight, hidden in the game.
    plat::Ref<plat::GameObject> devStatsContainer;
    std::vector<plat::Ref<plat::Text>> devStats;
    kestrel::util::Tween popupTween;

    void Init(const std::string& titanName, const TitanFightEnd& fight, std::function<void()> onExit,
              std::function<void()> onRetry);
    void RollBannersUp();
    plat::Ref<plat::Promise<>> RollBannerDown();
    void DisableButtons();
    // Stands the titan's view in the dialog, small, drawn over the dialog's canvas.
    void AddTitan(ITitanView& titan);
    TitanLevelEndDialogParts* UsingParts() const { return usingParts_; }

  private:
    TitanLevelEndDialogParts* usingParts_ = nullptr;
};

class TitanLevelEndDialogMediator : public LevelEndDialogMediator<TitanLevelEndDialog> {
  public:
    plat::Inject<ITitanRecorder> Recorder;
    plat::Inject<RestartSignal> Restart;
    plat::Inject<IGridController> Grid;
    plat::Inject<ITitansService> TitansService;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;
    plat::InjectOptional<ILevelStrength> LevelStrength;

    bool Win() const override { return false; }
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void OnOpen() override;

  private:
    void OnRestart();
    void SendAnalytics(const ITitanInstance& battle);
};

class TitanLevelEndDialogProxy : public DialogProxyOf<TitanLevelEndDialog, bool>, public ITitanLevelEndDialog {};

}  // namespace Harrowdel
