// The tutorials that run inside a level: their records, and the executor base that blocks and frees the dice and
// the grid around the texts, raises dice above the dim, waves the roll and tap-close hands and records completion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/board_records.h"
#include "game/level/core/phase.h"
#include "game/tutorials/tutorial_executor.h"

namespace Harrowdel {

class IDiceInteraction;
class IDiceView;
class IGridTargeter;
class IGameRecorder;
class IHighlighter;
class IHighlightable;
class Player;

class IInGameTutorial : public virtual ITutorial {
  public:
    virtual bool SaveAfterLevel() const = 0;
    // The phases the tutorial must come before and after within the turn; none when unset.
    virtual plat::Ref<IPhase> MustBeBefore() const = 0;
    virtual plat::Ref<IPhase> MustBeAfter() const = 0;
    virtual std::int32_t MinTurnCount() const = 0;
    virtual plat::Ref<TutorialHand> RollHand() const = 0;
    virtual float RollHandDelay() const = 0;
    virtual bool RollHandAfterCloseTap() const = 0;
    virtual plat::Ref<TutorialHand> TapCloseHand() const = 0;
    virtual float TapCloseHandDelay() const = 0;
};

class InGameTutorial : public Tutorial, public virtual IInGameTutorial {
  public:
    bool saveAfterLevel = false;
    plat::Ref<Phase> mustBeBefore;
    plat::Ref<Phase> mustBeAfter;
    std::int32_t minTurnCount = 0;
    kestrel::io::PrefabHandle<TutorialHand> rollHand;
    float rollHandDelay = 0.0f;
    bool rollHandAfterCloseTap = false;
    kestrel::io::PrefabHandle<TutorialHand> tapCloseHand;
    float tapCloseHandDelay = 0.0f;

    bool SaveAfterLevel() const override { return saveAfterLevel; }
    plat::Ref<IPhase> MustBeBefore() const override { return plat::Ref<IPhase>(mustBeBefore); }
    plat::Ref<IPhase> MustBeAfter() const override { return plat::Ref<IPhase>(mustBeAfter); }
    std::int32_t MinTurnCount() const override { return minTurnCount; }
    plat::Ref<TutorialHand> RollHand() const override;
    float RollHandDelay() const override { return rollHandDelay; }
    bool RollHandAfterCloseTap() const override { return rollHandAfterCloseTap; }
    plat::Ref<TutorialHand> TapCloseHand() const override;
    float TapCloseHandDelay() const override { return tapCloseHandDelay; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;
};

class IPartialLevelTutorial : public virtual IInGameTutorial {
  public:
    // A new list of the same roll objects on every call; rolls are told apart by identity.
    virtual std::vector<std::shared_ptr<const IForceRoll>> ForceRolls() const = 0;
    virtual std::int32_t HandOnDiceIndex() const = 0;
    virtual bool AfterRollCloseHand() const = 0;
};

class PartialLevelTutorial : public InGameTutorial, public virtual IPartialLevelTutorial {
  public:
    std::vector<ForceRoll> forceRolls;
    std::int32_t handOnDiceIndex = 0;
    bool afterRollCloseHand = false;

    // Handles that own nothing: the rolls live in the record, which the level holds for its whole run.
    std::vector<std::shared_ptr<const IForceRoll>> ForceRolls() const override {
        std::vector<std::shared_ptr<const IForceRoll>> rolls;
        rolls.reserve(forceRolls.size());
        for (const ForceRoll& roll : forceRolls) rolls.emplace_back(std::shared_ptr<const void>(), &roll);
        return rolls;
    }
    std::int32_t HandOnDiceIndex() const override { return handOnDiceIndex; }
    bool AfterRollCloseHand() const override { return afterRollCloseHand; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;
};

class IInGameTutorialExecutor : public virtual ITutorialExecutor {
  public:
    virtual plat::Ref<IInGameTutorial> InGameTutorial() const = 0;
    // Records the completion in the player record, for good or until the level stores its progress.
    virtual void Complete(Player& player) = 0;
    using ITutorialExecutor::Complete;
};

// Marks the executors that script rolls.
class IPartialLevelTutorialExecutor : public virtual IInGameTutorialExecutor {};

using TutorialDice = std::vector<plat::Ref<IDiceView>>;

namespace tutorial_detail {
// The registered "Dice" and "Overlay" layers, or null where missing.
const Layer* RollHandLayer();
const Layer* TapCloseHandLayer();
void RecordCompletion(Player& player, const std::string& name, bool saveAfterLevel);
plat::GameObject* DieObject(const TutorialDice& dice, std::size_t index);
// The dice the roll raises (every die when it names none), then the extra objects.
// The hand template a forced roll names, or none.
plat::Ref<TutorialHand> RollHandTemplate(const IForceRoll& roll);
std::vector<plat::Ref<IHighlightable>> RaisedSet(const IForceRoll* roll, const TutorialDice& dice,
                                                 const std::vector<plat::Ref<IHighlightable>>& highlightables);
// The scene objects to raise for these things. Objects of the screen's canvas already stand above the dim and are
// left out; a die or a board object on a layer that no highlight camera raises is put on the dice or the grid layer.
std::vector<plat::Ref<plat::GameObject>> RaisableObjects(const std::vector<plat::Ref<IHighlightable>>& raised);
}  // namespace tutorial_detail

}  // namespace Harrowdel
