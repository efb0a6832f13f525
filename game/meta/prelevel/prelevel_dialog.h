// The dialog before a level: the level's title, banner and favoured elements, the team of six dice (drag or tap to
// swap, the dice box to change a die, a long press for a die's info), the power meter with the difficulties on offer
// and the energy cost on the start button. Every feature that starts a level opens it with a PrelevelOptions; its
// start button pays the price and hands the level to the level scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/data/board_records.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/player/inventory.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace plat {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace plat

namespace kestrel::ui {
class HierarchyFlattener;
}

namespace Harrowdel {

class IDiceView;
class ILevelBalancer;
class LevelDifficultySelector;

// The price tag of the start button.
class IEnergyCostPopulator {
  public:
    virtual ~IEnergyCostPopulator() = default;
    // Takes the energy and diamonds when the player has both; otherwise sends the player to the shops and takes
    // nothing.
    virtual bool PayCost(Harrowdel::ResourceSink sink) = 0;
    virtual void UpdateCost(int energy, int diamonds) = 0;
};

// The ability area of a team slot.
class IAbilityContainer {
  public:
    virtual ~IAbilityContainer() = default;
    virtual void AddElement(const std::string& sprite) = 0;
    virtual bool AbilityEnabled() const = 0;
    virtual void SetAbilityEnabled(bool enabled) = 0;
};

// The price of one entry: energy and diamonds, paid together.
class PlayCost {
  public:
    PlayCost(int energy, int diamonds) : energy(energy), diamonds(diamonds) {}
    int energy;
    int diamonds;
};

// One offered difficulty: how much stronger the level gets and how much its score counts.
class LevelDifficulty : public plat::Object, public ILevelDifficulty {
  public:
    LevelDifficulty() = default;
    explicit LevelDifficulty(float difficultyMultiplier) : difficultyMultiplier(difficultyMultiplier) {}
    LevelDifficulty(float difficultyMultiplier, float scoreMultiplier)
        : difficultyMultiplier(difficultyMultiplier), scoreMultiplier(scoreMultiplier) {}
    float DifficultyMultiplier() const override { return difficultyMultiplier; }
    float ScoreMultiplier() const override { return scoreMultiplier; }

    float difficultyMultiplier = 1.0f;
    float scoreMultiplier = 1.0f;
};

// Called instead of loading the level when a feature takes the start over: the chosen strength and the index of the
// chosen difficulty. True when the caller has taken over.
using StartLevelFunction = std::function<bool(plat::Ref<ILevelStrength>, int)>;

// The arguments of one opening. The dialog keeps its own copy, so a caller may reuse or change its value.
class PrelevelOptions {
  public:
    PrelevelOptions() = default;
    // The full form; every shorter one fills the rest with the defaults.
    PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> dicePositionSetter,
                    plat::Ref<ILevelBalancer> levelBalancer, LevelType type, Harrowdel::ResourceSink resourceSink,
                    std::optional<PlayCost> cost, StartLevelFunction onStartLevel, int normalizedDiceLevel,
                    bool allowChangeDice, std::shared_ptr<const IFortunesFavor> fortunesFavor,
                    std::vector<plat::Ref<ILevelDifficulty>> difficulties, std::optional<std::string> buttonText,
                    bool challengeMode, float teamRelativeDifficulty);
    PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> dicePositionSetter,
                    plat::Ref<ILevelBalancer> levelBalancer, LevelType type, Harrowdel::ResourceSink resourceSink);
    PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> dicePositionSetter,
                    plat::Ref<ILevelBalancer> levelBalancer, LevelType type, Harrowdel::ResourceSink resourceSink,
                    bool challengeMode);
    PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> dicePositionSetter,
                    plat::Ref<ILevelBalancer> levelBalancer, LevelType type, Harrowdel::ResourceSink resourceSink,
                    PlayCost cost);
    PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> dicePositionSetter,
                    plat::Ref<ILevelBalancer> levelBalancer, LevelType type, Harrowdel::ResourceSink resourceSink,
                    std::shared_ptr<const IFortunesFavor> fortunesFavor,
                    std::vector<plat::Ref<ILevelDifficulty>> difficulties = {});
    PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> dicePositionSetter,
                    plat::Ref<ILevelBalancer> levelBalancer, LevelType type, Harrowdel::ResourceSink resourceSink,
                    StartLevelFunction onStartLevel);
    PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> dicePositionSetter,
                    plat::Ref<ILevelBalancer> levelBalancer, LevelType type, Harrowdel::ResourceSink resourceSink,
                    std::optional<PlayCost> cost, StartLevelFunction onStartLevel, bool allowChangeDice,
                    std::shared_ptr<const IFortunesFavor> fortunesFavor,
                    std::vector<plat::Ref<ILevelDifficulty>> difficulties = {},
                    std::optional<std::string> buttonText = std::nullopt);
    PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level, plat::Ref<IDicePositioner> dicePositionSetter,
                    plat::Ref<ILevelBalancer> levelBalancer, LevelType type, Harrowdel::ResourceSink resourceSink,
                    std::optional<PlayCost> cost, StartLevelFunction onStartLevel, int normalizedDiceLevel,
                    bool allowChangeDice, std::shared_ptr<const IFortunesFavor> fortunesFavor,
                    float teamRelativeDifficulty);

    const std::string& LevelName() const { return levelName; }
    const plat::Ref<LevelMeta>& Level() const { return level; }
    const plat::Ref<IDicePositioner>& DicePositioner() const { return dicePositionSetter; }
    const plat::Ref<ILevelBalancer>& LevelBalancer() const { return levelBalancer; }
    LevelType Type() const { return type; }
    Harrowdel::ResourceSink ResourceSink() const { return resourceSink; }
    const StartLevelFunction& OnStartLevel() const { return onStartLevel; }
    const std::optional<PlayCost>& Cost() const { return cost; }
    int NormalizedDiceLevel() const { return normalizedDiceLevel; }
    bool ChallengeMode() const { return challengeMode; }
    float TeamRelativeDifficulty() const { return teamRelativeDifficulty; }
    const std::optional<std::string>& ButtonText() const { return buttonText; }
    const std::vector<plat::Ref<ILevelDifficulty>>& Difficulties() const { return difficulties; }
    bool AllowChangeDice() const { return allowChangeDice; }
    void SetAllowChangeDice(bool value) { allowChangeDice = value; }
    // The options' own favour, else the level's; null without either.
    const IFortunesFavor* FortunesFavor() const;
    // Only map, tournament, daily, adventure and titan levels show favoured elements, and only an enabled favour.
    bool SupportFortunesFavor() const;

    bool BlockNonFavoredElements = false;
    bool BlockFavoredElements = false;
    bool UseHardModeVisuals = false;

  private:
    plat::Ref<IDicePositioner> dicePositionSetter;
    std::string levelName;
    plat::Ref<LevelMeta> level;
    plat::Ref<ILevelBalancer> levelBalancer;
    LevelType type = LevelType::Sagamap;
    Harrowdel::ResourceSink resourceSink = Harrowdel::ResourceSink::PLAY;
    StartLevelFunction onStartLevel;
    std::optional<PlayCost> cost;
    std::shared_ptr<const IFortunesFavor> fortunesFavors;
    int normalizedDiceLevel = -1;
    bool challengeMode = false;
    float teamRelativeDifficulty = -1.0f;
    bool allowChangeDice = true;
    std::optional<std::string> buttonText;
    std::vector<plat::Ref<ILevelDifficulty>> difficulties;
};

// One of the six team slots, as tutorials and the mediator see it.
class IPrelevelDiceSlot {
  public:
    virtual ~IPrelevelDiceSlot() = default;
    virtual plat::Ref<IDiceView> Dice() const = 0;
    virtual plat::Ref<IAbilityContainer> Ability() const = 0;
    // The parent of the slot's die.
    virtual plat::Transform* DicePosition() const = 0;
    // The slot's die area, portrait and badges: what is raised to point the player at the slot.
    virtual plat::GameObject* DiceArea() const = 0;
    virtual plat::Ref<plat::Image> Shadow() const = 0;
    // The level the slot shows, read back from its text; 0 when it shows none.
    virtual int LevelNum() const = 0;
    // Raised when the slot is tapped to choose another die.
    virtual plat::Event<>& OnClick() = 0;
    // The element badge's object.
    virtual plat::Ref<plat::GameObject> Element() const = 0;
    virtual bool Locked() const = 0;
};

// The touches over the slots: press, click, long press and a drag from one slot onto another.
class IPrelevelDiceInput {
  public:
    virtual ~IPrelevelDiceInput() = default;
    virtual plat::Event<int>& OnClick() = 0;
    virtual plat::Event<int>& OnDown() = 0;
    // Slot, and whether it is the pressed one.
    virtual plat::Event<int, bool>& OnExit() = 0;
    virtual plat::Event<int, bool>& OnEnter() = 0;
    virtual plat::Event<int, int>& OnSwap() = 0;
    virtual plat::Event<int>& OnHold() = 0;
    virtual plat::Event<int>& OnCancel() = 0;
    // Drops every listener.
    virtual void Clear() = 0;
    virtual void AddDiceView(plat::Ref<IDiceView> view, int slot) = 0;
    // Ends the current press without raising anything.
    virtual void CancelInput() = 0;
    virtual glm::vec3 PressScale() const = 0;
    virtual bool Interactable() const = 0;
    virtual void SetInteractable(bool value) = 0;
};

class IPrelevelDialogBase : public virtual IDialog {
  public:
    virtual plat::Ref<IPrelevelDiceInput> DiceInput() = 0;
    // The dialog's bottom button.
    virtual plat::Ref<plat::Button> StartGameButton() = 0;
    virtual std::vector<plat::Ref<IPrelevelDiceSlot>> DiceSlots() = 0;
    virtual const Harrowdel::PrelevelOptions& PrelevelOptions() const = 0;
    // The map's opening: the view's own balancer, the play defaults, and in hard mode only favoured dice.
    virtual CloseActionPromise DirectOpenFromMap(std::string title, plat::Ref<LevelMeta> level,
                                                 plat::Ref<IDicePositioner> positioner, LevelType type,
                                                 Harrowdel::ResourceSink sink, bool isHardMode,
                                                 bool isChallengeMode) = 0;
    virtual CloseActionPromise DirectOpen(std::string title, plat::Ref<LevelMeta> level,
                                          plat::Ref<IDicePositioner> positioner, plat::Ref<ILevelBalancer> balancer,
                                          LevelType type, Harrowdel::ResourceSink sink, PlayCost cost) = 0;
    virtual CloseActionPromise DirectOpen(std::string title, plat::Ref<LevelMeta> level,
                                          plat::Ref<IDicePositioner> positioner, plat::Ref<ILevelBalancer> balancer,
                                          LevelType type, Harrowdel::ResourceSink sink,
                                          std::shared_ptr<const IFortunesFavor> fortunesFavor) = 0;
    virtual plat::Ref<IEnergyCostPopulator> EnergyCost() = 0;
    // True keeps a long press from opening a die's info.
    virtual bool DisableExamine() const = 0;
    virtual void SetDisableExamine(bool value) = 0;
    virtual bool AllowChangeDice() const = 0;
    // Stores the flag and re-wires the dice input.
    virtual void SetAllowChangeDice(bool value) = 0;
    // The area of the element markers.
    virtual plat::Ref<plat::GameObject> FortunesFavor() = 0;
    virtual bool SupportFortunesFavor() = 0;
    virtual plat::Ref<kestrel::ui::HierarchyFlattener> HierarchyFlattener() = 0;
    // A die chosen in the dice box went into a slot: its name and the slot.
    virtual plat::Event<const std::string&, int>& OnDiceSelected() = 0;
    // The difficulty last shown on the power meter.
    virtual plat::Ref<LevelDifficultySelector> SelectedDifficulty() = 0;
    virtual plat::Event<>& OnPowerUpdated() = 0;
    virtual plat::Ref<plat::GameObject> PowerMeterObject() = 0;
};

class IPrelevelDialog : public virtual IPrelevelDialogBase, public virtual IDirectOpenDialog<PrelevelOptions> {
  public:
    using IDirectOpenDialog<Harrowdel::PrelevelOptions>::DirectOpen;
    using IPrelevelDialogBase::DirectOpen;
};

}  // namespace Harrowdel
