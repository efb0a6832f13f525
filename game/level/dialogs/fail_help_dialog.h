// The help after a lost level: a few tips on doing better, each deciding for itself whether it fits the level just
// lost, the least seen ones first; once every tip has been seen often enough, a toggle stops the dialog for good.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/backend/platform/integration.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/data/dice_progression.h"
#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/shop/direct_purchase_dialog.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class Toggle;
}  // namespace plat

namespace Harrowdel {

// What a tip may look at to decide whether it applies.
struct FailTipContext {
    const IMetaRecorder* metaRecorder = nullptr;
    IGameRecorder* gameRecorder = nullptr;
    const Player* player = nullptr;
    const IDiceProgression* diceProgression = nullptr;
    const IBattleRules* battleRules = nullptr;
};

// Which of the available tips show, given how often each was shown before (in load order): all of them while they
// fit within max, in load order; otherwise the max least shown, least shown first, equal counts in load order. The
// answer holds positions in the list given.
std::vector<std::size_t> ChooseFailTips(const std::vector<int>& shownBefore, int max);

// One authored tip view.
class LevelFailTip : public plat::Component {
  public:
    std::string id;
    std::string helpshiftFaqId;
    plat::Ref<plat::Button> infoButton;
    int shownCount = 0;

    const std::string& Id() const { return id; }
    virtual bool Available(const FailTipContext&) const { return false; }
    // The info button calls onInfoButton with the tip's id and its article.
    void Initialize(std::function<void(std::string, std::string)> onInfoButton);
};

class AlwaysAvailableFailTip : public LevelFailTip {
  public:
    bool Available(const FailTipContext&) const override { return true; }
};

// Applies once the player owns at least ownedDice dice.
class DiceCountFailTip : public LevelFailTip {
  public:
    int ownedDice = 0;
    bool Available(const FailTipContext& context) const override;
};

// Applies on the levels where the fortune's favour changes (map numbers 1, 6, 11, ...) while it is on.
class FortuneChangedFailTip : public LevelFailTip {
  public:
    bool Available(const FailTipContext& context) const override;
};

// Applies when the monsters with big recipes (and the tombstones) did damage enough, counted in start healths.
class HardRecipesFailTip : public LevelFailTip {
  public:
    float damageThreshold = 1.0f;
    int minIngredients = 3;
    float tombstoneSpawnAsDamage = 0.0f;
    bool Available(const FailTipContext& context) const override;
};

// Applies when levelling up the player's best die below the player's level is affordable (or, with the field off,
// when it is not).
class LevelUpFailTip : public LevelFailTip {
  public:
    bool canLevelUpHighestDice = true;
    bool Available(const FailTipContext& context) const override;
};

class LevelFailHelpDialog : public DirectOpenDialog<>,
                            public ILevelFailHelpDialog,
                            public virtual IDirectPurchaseDialog {
  public:
    plat::Ref<plat::GameObject> tipsParent;
    plat::Ref<plat::GameObject> hideTipsParent;
    plat::Ref<plat::Toggle> hideToggle;

    bool HideToggleOn() const;
};

class LevelFailHelpDialogMediator : public DialogMediator<LevelFailHelpDialog> {
  public:
    plat::InjectOptional<plat::Promise<plat::Ref<ITutorialsFeature>>> TutorialsFeaturePromise;
    plat::InjectOptional<plat::Promise<plat::Ref<IDiceFeature>>> DiceFeaturePromise;
    plat::Inject<IMetaRecorder> MetaRecorder;
    plat::Inject<IGameRecorder> GameRecorder;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::Inject<IBattleRules> BattleRules;
    plat::InjectOptional<IHelpshiftController> HelpshiftController;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void SelectTips();
    void OnTipInfoOpened(const std::string& tipId, const std::string& helpshiftFaqId);
    const std::vector<plat::Ref<LevelFailTip>>& AllTips() const { return allTips; }
    const std::vector<plat::Ref<LevelFailTip>>& SelectedTips() const { return selectedTips; }

  protected:
    void DoClose() override;

  private:
    void Initialize();

    std::vector<plat::Ref<LevelFailTip>> allTips;
    std::vector<plat::Ref<LevelFailTip>> selectedTips;
    const IDiceProgression* diceProgression = nullptr;
    plat::Ref<IDiceFeature> diceFeature_;
    plat::Ref<ITutorialsFeature> tutorialsFeature;
    // Made with the mediator: the dialog's first show may ask for the tips before the mediator is registered, and
    // then waits here until registration has loaded them.
    plat::Ref<plat::Promise<>> initPromise = plat::MakePromise<>();
};

class LevelFailHelpDialogProxy : public DialogProxyOf<LevelFailHelpDialog>,
                                 public ILevelFailHelpDialog,
                                 public virtual IDirectPurchaseDialog {};

}  // namespace Harrowdel
