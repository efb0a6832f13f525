// One card of the dice box: the die's portrait, name, level, power, evolution stars, face symbols, shard meter and
// upgrade badge. A die not owned yet shows its portrait greyed, its progress towards summoning and, once the shards
// are complete, a summon button; in Select mode an owned die shows a select button, or a swap look when it already
// stands in the team.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/engine/view_mediator.h"
#include "framework/util/tween_lib.h"
#include "game/data/dice_progression.h"
#include "game/meta/dice/box/dice_box.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/meta/dice/upgrade/dice_upgrade_service.h"
#include "platform/inject/inject.h"

namespace plat {
class Graphic;
class Text;
class TweenHandle;
}  // namespace plat

namespace Harrowdel {

class ILang;

// The small pulsing badge of a die that can be improved with what the player holds: a level-up icon for a level-up
// with shards, a shard icon for an evolution or a summon. Without a die it follows the whole collection.
class DiceLevelUpNotification : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::GameObject> animationContainer;
    plat::Ref<plat::Image> icon;
    std::string shardIcon;
    std::string levelIcon;
    kestrel::util::TweenPulser pulser;

    plat::Ref<IDiceView> Dice() const { return dice_; }
    // Setting another die raises OnDiceSet.
    void SetDice(plat::Ref<IDiceView> dice);
    // The die's catalogue name, empty for none.
    const std::string& DiceName() const { return diceName_; }
    void SetDiceName(std::string name) { diceName_ = std::move(name); }
    plat::Event<>& OnDiceSet() { return onDiceSet_; }
    void SetVisuals(bool canEvolve, bool canLevelUp);
    bool Pulsing() const { return pulsing_; }

  protected:
    void Awake() override;

  private:
    plat::Ref<IDiceView> dice_;
    std::string diceName_;
    plat::Event<> onDiceSet_;
    bool pulsing_ = false;
};

class DiceLevelUpNotificationMediator : public ViewMediator<DiceLevelUpNotification> {
  public:
    plat::InjectOptional<IDiceUpgradeService> DiceUpgradeService;

    void OnRegister() override;
    void OnRemove() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void UpdateListener();
    void StopListening();
    void OnStatus(DiceUpgradeArgs status);
    bool registered_ = false;
};

class DiceBoxItem : public kestrel::engine::EngineComponent, public virtual IDiceBoxItem {
  public:
    plat::Ref<plat::GameObject> levelUpNotificationRoot;
    plat::Ref<plat::RectTransform> dicePosition;
    plat::Ref<plat::Text> diceName;
    plat::Ref<plat::Text> power;
    plat::Ref<plat::Text> level;
    plat::Ref<plat::Image> levelBackground;
    plat::Ref<plat::Image> portrait;
    plat::Ref<plat::Button> infoButton;
    plat::Ref<plat::GameObject> container;
    plat::Ref<ShardMeter> shardMeter;
    plat::Ref<plat::Button> craftButton;
    std::string star;
    std::string emptyStar;
    std::vector<plat::Ref<plat::Image>> starImages;
    std::vector<plat::Ref<plat::Image>> faceImages;
    plat::Ref<plat::Button> selectButton;
    plat::Ref<plat::Image> selectImage;
    plat::Ref<plat::Image> swapImage;
    plat::Ref<plat::Image> background;
    std::string boxBackground;
    std::string selectedBackground;
    plat::Ref<plat::Text> unavailableReason;
    plat::Ref<plat::Image> glow;
    float glowPulseTime = 0.8f;
    // The tint of a portrait not owned yet, and of every graphic of a card the level does not allow.
    glm::vec4 unavailableColor{0.35f, 0.32f, 0.3f, 0.85f};
    glm::vec4 notAllowedColor{0.45f, 0.45f, 0.45f, 1.0f};

    plat::Ref<IDiceView> Dice() const override { return dice_; }
    plat::Ref<plat::RectTransform> DicePosition() const override { return dicePosition; }
    plat::Ref<plat::Button> SelectButton() const override { return selectButton; }
    plat::Ref<plat::Button> InfoButton() const override { return infoButton; }
    plat::Ref<plat::Button> CraftButton() const override { return craftButton; }
    const std::vector<plat::Ref<plat::Image>>& FaceImages() const override { return faceImages; }
    int Shards() const override { return shards_; }
    int MaxShards() const override { return maxShards_; }
    bool DiceInUse() const override { return diceInUse_; }
    bool Locked() const override { return locked_; }
    void SetLocked(bool locked) override;
    void SetMode(DiceBoxMode mode) override { mode_ = mode; }
    DiceBoxMode Mode() const { return mode_; }
    bool Allowed() const override { return allowed_; }
    void Init(plat::Ref<IDiceView> dice, plat::Ref<IStatCounter> statCounter) override;
    float GetHeight() override;
    void ScaleOriginal() override;
    void Refresh() override;
    void SetSelectMode(bool diceInUse) override;
    void SetBackground(bool currentDice) override;
    void RefreshLevel() override;
    void SetMaxShards(int max) override;
    void SetShards(int amount) override;
    void SetEvolvable(bool evolvable) override;
    void ResetAllowState() override;
    void SetNonAllowed() override;

    // Shows the card's body.
    void MakeActive();
    bool Craftable() const { return craftable_; }
    bool Evolvable() const { return glowOn_; }
    plat::Ref<DiceLevelUpNotification> LevelUpNotification() const;
    // The catalogue name of the card's die: the card's object bears it.
    const std::string& DiceNameKey() const { return diceNameKey_; }
    void SetDiceNameKey(std::string name);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void UpdateShardMeter();
    void UpdateShardMeterVisibility();
    static void Show(const plat::Ref<plat::GameObject>& object, bool show);

    plat::Ref<IStatCounter> statCounter_;
    plat::Ref<IDiceView> dice_;
    std::string diceNameKey_;
    bool locked_ = false;
    bool craftable_ = false;
    bool diceInUse_ = false;
    bool allowed_ = true;
    bool glowOn_ = false;
    float originalGlowAlpha_ = 1.0f;
    int shards_ = 0;
    int maxShards_ = 0;
    float fullHeight_ = 0;
    DiceBoxMode mode_ = DiceBoxMode::View;
    std::map<plat::Graphic*, std::pair<plat::Ref<plat::Graphic>, glm::vec4>> modifiedByAllow_;
};

class DiceBoxItemMediator : public ViewMediator<DiceBoxItem> {
  public:
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<plat::Promise<plat::Ref<IElements>>> Elements;

    void OnRegister() override;
};

}  // namespace Harrowdel
