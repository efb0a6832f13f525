// The records of the level board, the dice and the monsters that level and occupant data embed or name. Only their
// data lives here; the areas that play them (the board, tutorials, dice, monster skills, loot) give them behaviour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "framework/core/range.h"
#include "framework/io/resource_handle.h"
#include "game/data/dice_record.h"
#include "game/data/executable.h"
#include "game/effects/effect.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"
#include "platform/scene/component.h"

namespace kestrel {
class ILangBase;
}

namespace plat {
class RectTransform;
}

namespace Harrowdel {

enum class FaceType { Sword = 0, Shield = 1, Star = 2, Lightning = 3, Empty = 4, Random = 5, Loot = 6, Spiral = 7 };

enum class ElementType { NoElement = 0, Fire = 1, Water = 2, Earth = 3, Air = 4, Chaos = 5 };

// The sprite of an element's plain die portrait, for a die shown without a portrait of its own.
std::string ElementPortrait(ElementType element);

class Layer;

// What a scripted roll raises above the dim: nothing, the dice it picks (with the script's extra objects), or only
// the script's extra objects.
enum class ForceRollHighlight { Normal = 0, Dice = 1, Highlightables = 2 };

// One forced die face of a scripted roll.
struct ForcedFace {
    FaceType face = FaceType::Sword;
    bool highlight = false;

    ForcedFace() = default;
    ForcedFace(FaceType face, bool highlight) : face(face), highlight(highlight) {}
    FaceType Face() const { return face; }
    bool Highlight() const { return highlight; }
};

// A wish of a scripted roll: at least `amount` dice show `face`; with `exactly`, no further die shows it.
struct DesireFaces {
    int amount = 0;
    FaceType face = FaceType::Sword;
    bool highlight = false;
    bool exactly = false;

    DesireFaces() = default;
    DesireFaces(int amount, FaceType face) : amount(amount), face(face) {}
    DesireFaces(int amount, FaceType face, bool highlight, bool exactly)
        : amount(amount), face(face), highlight(highlight), exactly(exactly) {}
    int Amount() const { return amount; }
    void SetAmount(int value) { amount = value; }
    FaceType Face() const { return face; }
    bool Highlight() const { return highlight; }
    bool Exactly() const { return exactly; }
};

// The script of one roll: forced faces, what to raise, and the texts around the roll.
class IForceRoll {
  public:
    virtual ~IForceRoll() = default;
    virtual ForceRollHighlight BeforeRollHighlight() const = 0;
    virtual const std::string& BeforeRoll() const = 0;
    virtual bool BeforeClickClose() const = 0;
    virtual ForceRollHighlight AfterRollHighlight() const = 0;
    virtual const std::string& AfterRoll() const = 0;
    virtual bool AfterClickClose() const = 0;
    virtual const std::string& AfterTurn() const = 0;
    virtual bool ExplicitDice() const = 0;
    virtual const std::vector<ForcedFace>& Faces() const = 0;
    virtual const std::vector<Harrowdel::DesireFaces>& DesireFaces() const = 0;
    // Whether the roll forces anything: some explicit face or some wish.
    virtual bool Force() const = 0;
    // The indices of the dice to raise, given the face each die shows (none for a die without a face), in the
    // order of the level's dice. The tutorials' ForceRollHighlights reads the faces off the dice views.
    virtual std::vector<int> GetHighlights(const std::vector<std::optional<FaceType>>& shownFaces) const = 0;
    virtual const kestrel::io::PrefabHandle<>& TutorialHand() const = 0;
    // The registered real render layer of the hand's layer name, or null when it is blank or unknown.
    virtual const Layer* HandLayer() const = 0;
    virtual float HandDelay() const = 0;
};

// A scripted roll as designers write it in levels and tutorials, or as code builds it.
struct ForceRoll : IForceRoll {
    kestrel::io::PrefabHandle<> hand;
    std::string handLayer;
    float handDelay = 0.0f;
    ForceRollHighlight beforeRollHighlight = ForceRollHighlight::Normal;
    std::string beforeRoll;
    bool beforeClickClose = false;
    ForceRollHighlight afterRollHighlight = ForceRollHighlight::Normal;
    std::string afterRoll;
    bool afterClickClose = false;
    std::string afterTurn;
    bool explicitDice = false;
    std::vector<ForcedFace> faces;
    std::vector<Harrowdel::DesireFaces> desireFaces;

    ForceRoll() = default;
    explicit ForceRoll(std::vector<Harrowdel::DesireFaces> desires) : desireFaces(std::move(desires)) {}

    ForceRollHighlight BeforeRollHighlight() const override { return beforeRollHighlight; }
    const std::string& BeforeRoll() const override { return beforeRoll; }
    bool BeforeClickClose() const override { return beforeClickClose; }
    ForceRollHighlight AfterRollHighlight() const override { return afterRollHighlight; }
    const std::string& AfterRoll() const override { return afterRoll; }
    bool AfterClickClose() const override { return afterClickClose; }
    const std::string& AfterTurn() const override { return afterTurn; }
    bool ExplicitDice() const override { return explicitDice; }
    void SetExplicitDice(bool value) { explicitDice = value; }
    const std::vector<ForcedFace>& Faces() const override { return faces; }
    void SetFaces(std::vector<ForcedFace> value) { faces = std::move(value); }
    const std::vector<Harrowdel::DesireFaces>& DesireFaces() const override { return desireFaces; }
    void SetDesireFaces(std::vector<Harrowdel::DesireFaces> value) { desireFaces = std::move(value); }
    bool Force() const override { return !faces.empty() || !desireFaces.empty(); }
    std::vector<int> GetHighlights(const std::vector<std::optional<FaceType>>& shownFaces) const override;
    const kestrel::io::PrefabHandle<>& TutorialHand() const override { return hand; }
    const Layer* HandLayer() const override;
    float HandDelay() const override { return handDelay; }
};

// One skill use of a scripted turn: the die at diceIndex fires at column targetColumn, targetDistance rows from the
// bottom.
struct ExecuteSkill {
    bool execute = false;
    bool cancel = false;
    int diceIndex = 0;
    int targetColumn = 0;
    int targetDistance = 0;
};

// A level's favoured elements: dice of these count double in the team's stats.
class IFortunesFavor {
  public:
    virtual ~IFortunesFavor() = default;
    virtual bool Enabled() const = 0;
    // Clears result, then adds the favoured elements in the order Fire, Earth, Water, Air, Chaos; none when off.
    virtual void GetActive(std::vector<ElementType>& result) const = 0;
    virtual bool IsActive(ElementType element) const = 0;
};

struct FortunesFavor : IFortunesFavor {
    bool enabled = true;
    bool fire = false;
    bool earth = false;
    bool water = false;
    bool air = false;
    bool chaos = false;

    bool Enabled() const override { return enabled; }
    void GetActive(std::vector<ElementType>& result) const override;
    bool IsActive(ElementType element) const override;
    std::vector<ElementType> Active() const {
        std::vector<ElementType> result;
        GetActive(result);
        return result;
    }
};

class IDiceView;

class IDiceHandle {
  public:
    virtual ~IDiceHandle() = default;
    // The die's name: the handle's last path segment up to its first ".".
    virtual std::string DiceName() const = 0;
    virtual bool Empty() const = 0;
};

// The template of a die, by path; its DiceView component is the die's designer data (see game/dice).
class DiceHandle : public kestrel::io::PrefabHandle<>, public IDiceHandle {
  public:
    using PrefabHandle::PrefabHandle;
    std::string DiceName() const override {
        std::string name = Name();
        return name.substr(0, name.find('.'));
    }
    bool Empty() const override { return ResourceHandle::Empty(); }
};

// How an occupant falls in a cascade: it sets off at InitialSpeed once its delay (drawn from Delay) has passed,
// gains Acceleration every second and never passes MaxSpeed.
class ICascadeRule {
  public:
    virtual ~ICascadeRule() = default;
    virtual float Acceleration() const = 0;
    virtual float InitialSpeed() const = 0;
    virtual float MaxSpeed() const = 0;
    virtual const kestrel::util::Range& Delay() const = 0;
};

class CascadeRule : public plat::Object, public ICascadeRule {
  public:
    float Acceleration() const override { return acceleration; }
    float InitialSpeed() const override { return initialSpeed; }
    float MaxSpeed() const override { return maxSpeed; }
    const kestrel::util::Range& Delay() const override { return delay; }

    float acceleration = 0.0f;
    float initialSpeed = 0.0f;
    float maxSpeed = 0.0f;
    kestrel::util::Range delay;
};

class GameResources;
class ITileOccupantView;
class IBattleRules;

// What an occupant drops. The looter draws it and a collector of its kind credits it.
class ILoot : public virtual IExecutable {
  public:
    // The concrete loot to drop; a kind may choose among variants.
    virtual plat::Ref<ILoot> Instance() = 0;
    // The random factor applied to an entry's maximum amount.
    virtual const kestrel::util::Range& AmountMultiplier() const = 0;
    virtual GameResources AsResources(int amount) const = 0;
};

class Loot : public plat::Object, public virtual ILoot {
  public:
    plat::Ref<ILoot> Instance() override { return plat::Ref<ILoot>(this); }
    const kestrel::util::Range& AmountMultiplier() const override { return amountMultiplier; }

    kestrel::util::Range amountMultiplier{1.0f, 1.0f, 0};
};

// An occupant's recipe: a row of ingredient icons that dice faces fill; full, it fires its kind's consequence.
class IRecipe : public virtual IExecutable {
  public:
    // A new ingredient icon made from the record's template; the caller owns it. Empty without a template.
    virtual plat::Ref<plat::GameObject> Ingredient() = 0;
    virtual bool MultiUse() const = 0;
    // Played on the recipe's icons when it fires.
    virtual plat::Ref<Effect> RecipeFull() const = 0;
    virtual const std::string& Name() const = 0;
    virtual const std::string& ShortId() const = 0;
    // Played on the occupant itself when the recipe fires; may be none.
    virtual plat::Ref<Effect> RecipeFullOccupant() const = 0;
};

class Recipe : public plat::Object, public virtual IRecipe {
  public:
    plat::Ref<plat::GameObject> Ingredient() override;
    plat::Ref<Effect> RecipeFull() const override { return plat::Ref<Effect>(recipeFull.Get()); }
    const std::string& Name() const override { return name; }
    const std::string& ShortId() const override { return shortId; }
    plat::Ref<Effect> RecipeFullOccupant() const override { return plat::Ref<Effect>(recipeFullOccupant.Get()); }

    // The asset's own name, by which scores look a fired recipe up.
    std::string name;
    std::string shortId;
    kestrel::io::PrefabHandle<> ingredientPrototype;
    EffectHandle recipeFull;
    EffectHandle recipeFullOccupant;
};

// A recipe that empties again after it fired and can fire once more.
class IReusableRecipe : public virtual IRecipe {
  public:
    virtual plat::Ref<Effect> RecipeRefreshEffect() const = 0;
};

class ReusableRecipe : public Recipe, public virtual IReusableRecipe {
  public:
    bool MultiUse() const override { return true; }
    plat::Ref<Effect> RecipeRefreshEffect() const override { return plat::Ref<Effect>(recipeRefreshEffect.Get()); }

    EffectHandle recipeRefreshEffect;
};

// What an occupant does by itself after a countdown of turns, or when it dies. Kinds add their own numbers; the
// executor bound to the kind's class does the work.
class IMonsterSkill : public virtual IExecutable {
  public:
    // The numbers a description quotes: the level's force multiplier, the player's starting health, the occupant
    // described and the battle rules that turn bar steps into hit points.
    struct InfoParameters {
        float forceMultiplier = 1.0f;
        int playerMaxHealth = 0;
        plat::Ref<ITileOccupantView> occupant;
        plat::Ref<IBattleRules> battleRules;

        InfoParameters() = default;
        InfoParameters(float forceMultiplier, int playerMaxHealth, plat::Ref<ITileOccupantView> occupant,
                       plat::Ref<IBattleRules> battleRules);
    };
    // The name and description the occupant info dialog shows.
    struct InfoResult {
        bool showNameAndCounter = true;
        std::string name;
        std::string description;

        InfoResult() = default;
        InfoResult(bool showNameAndCounter, std::string name, std::string description)
            : showNameAndCounter(showNameAndCounter), name(std::move(name)), description(std::move(description)) {}
    };

    virtual const std::string& Name() const = 0;
    virtual int Duration() const = 0;
    virtual float ActivationEffectDelay() const = 0;
    virtual plat::Ref<Effect> ActivateEffect() const = 0;
    virtual const EffectHandle& ActivateEffectHandle() const = 0;
    virtual bool CountDownInGroundZero() const = 0;
    virtual bool ActivateOnDestroy() const = 0;
    virtual bool WaitForEffect() const = 0;
    virtual bool ReplaceAttack() const = 0;
    virtual bool HideInfo() const = 0;
    virtual bool SkipSort() const = 0;
    // Loads the effects and templates the skill refers to.
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
    virtual bool BlockOtherSkills() const = 0;
    virtual bool WaitForPrevious() const = 0;
    virtual int Priority() const = 0;
    virtual bool Interruptable() const = 0;
    virtual InfoResult GetInfo(const InfoParameters& parameters, kestrel::ILangBase& lang) = 0;
};

class MonsterSkill : public plat::Object, public virtual IMonsterSkill {
  public:
    static constexpr const char* SKILL_PREFIX = "OccupantSkill";
    static constexpr const char* SKILL_DESC_POSTFIX = "Desc";

    const std::string& Name() const override { return name; }
    int Duration() const override { return duration; }
    float ActivationEffectDelay() const override { return activationEffectDelay; }
    plat::Ref<Effect> ActivateEffect() const override;
    const EffectHandle& ActivateEffectHandle() const override { return activateEffectHandle; }
    bool CountDownInGroundZero() const override { return countDownInGroundZero; }
    bool ActivateOnDestroy() const override { return activateOnDestroy; }
    bool WaitForEffect() const override { return waitForEffect; }
    bool ReplaceAttack() const override { return replaceAttack; }
    bool HideInfo() const override { return hideInfo; }
    bool SkipSort() const override { return skipSort; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    bool BlockOtherSkills() const override { return blockOtherSkills; }
    bool WaitForPrevious() const override { return waitForPrevious; }
    int Priority() const override { return priority; }
    bool Interruptable() const override { return interruptable; }
    InfoResult GetInfo(const InfoParameters& parameters, kestrel::ILangBase& lang) override;
    // The description without a designer key: the text of GetDescriptionKey.
    virtual std::string GetSkillDescription(const InfoParameters& parameters, kestrel::ILangBase& lang);
    // The description under a designer key, for kinds that format their numbers into it; none by default.
    virtual std::optional<std::string> GetSkillDescription(const InfoParameters& parameters, const std::string& key,
                                                           kestrel::ILangBase& lang);
    // "OccupantSkill" + Name + "Desc".
    std::string GetDescriptionKey(kestrel::ILangBase& lang) const;

    // The asset's own name, part of the default text keys.
    std::string name;
    int duration = 0;
    float activationEffectDelay = 0.0f;
    EffectHandle activateEffectHandle;
    bool countDownInGroundZero = false;
    bool activateOnDestroy = false;
    bool waitForEffect = false;
    bool replaceAttack = false;
    bool hideInfo = false;
    int priority = 0;
    bool waitForPrevious = false;
    bool blockOtherSkills = false;
    bool hideCounterAndNameInInfo = false;
    std::string overrideSkillNameKey;
    std::string overrideSkillDescriptionKey;
    bool skipSort = false;
    bool interruptable = false;
};

class IHealthSkillInvocation {
  public:
    virtual ~IHealthSkillInvocation() = default;
    virtual float HealthPercentage() const = 0;
    virtual float ArmorPercentage() const = 0;
    virtual plat::Ref<IMonsterSkill> Skill() const = 0;
};

// A skill a monster fires once, when its armor and health have both fallen to these shares of their maximum.
struct HealthSkillInvocation : IHealthSkillInvocation {
    float healthPercentage = 0.0f;
    float armorPercentage = 0.0f;
    plat::Ref<MonsterSkill> skill;

    float HealthPercentage() const override { return healthPercentage; }
    float ArmorPercentage() const override { return armorPercentage; }
    plat::Ref<IMonsterSkill> Skill() const override {
        return skill.IsEmpty() ? plat::Ref<IMonsterSkill>() : plat::Ref<IMonsterSkill>(skill);
    }
    // Due for a monster that has not used it yet: both values at or below their shares (in floating point).
    bool IsDue(int armor, int maxArmor, int health, int maxHealth) const {
        return static_cast<float>(armor) <= armorPercentage * static_cast<float>(maxArmor) &&
               static_cast<float>(health) <= healthPercentage * static_cast<float>(maxHealth);
    }
};

// Which occupants a titan spawns beside itself (tile_occupant_settings.h).
class OccupantSpawnSettings;

// The view component of an occupant template and the frame drawn around an occupant: the level views define them.
class TileOccupantView;
class OccupantFrame;

// The challenge a level is played under.
class ILevelChallenge {
  public:
    virtual ~ILevelChallenge() = default;
    virtual bool TutorialsEnabled() const = 0;
    // The template of the piece the HUD shows for this challenge (an IChallengeView); empty for none.
    virtual kestrel::io::PrefabHandle<> InGameView() const = 0;
};

// The HUD piece of a level challenge, placed by the HUD's challenge container.
class IChallengeView {
  public:
    virtual ~IChallengeView() = default;
    virtual plat::RectTransform* RectTransform() = 0;
};

class DefaultChallenge : public plat::Object, public ILevelChallenge {
  public:
    explicit DefaultChallenge(bool tutorialsEnabled = true) : tutorialsEnabled_(tutorialsEnabled) {}
    bool TutorialsEnabled() const override { return tutorialsEnabled_; }
    kestrel::io::PrefabHandle<> InGameView() const override { return {}; }

  private:
    bool tutorialsEnabled_;
};

class IDiceProgression;
class IConfigurableLevelStrength;

// The dice arithmetic of the whole game: the stats and power of dice and teams, the player's power scores, the
// critical-hit chance of a team against a level, and the strength a level is balanced to. Pure computations once
// the dice catalogue is ready. Fortune's favour (the elements a level favours, or none) doubles a die's values.
class IStatCounter {
  public:
    virtual ~IStatCounter() = default;
    static constexpr int BaseStrength = 10;
    using DiceViews = std::vector<plat::Ref<IDiceView>>;
    using Elements = std::vector<ElementType>;

    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    virtual plat::Ref<IConfigurableLevelStrength> GetLevelStrength(int totalStrength, const DiceViews& dice,
                                                                   const Elements* fortunesFavor, float forceMultiplier,
                                                                   bool normalized, float levelNormalizer) = 0;
    virtual float CalculateCriticalChance(int totalStrength, const DiceViews& dice, const Elements* favoured) = 0;
    virtual int GetAttackValue(const DiceViews& dice, const Elements* favoured, bool normalized) = 0;
    virtual int GetDefenceValue(const DiceViews& dice, const Elements* favoured, bool normalized) = 0;
    virtual int GetHealthValue(const DiceViews& dice, const Elements* favoured, bool normalized) = 0;
    virtual int GetAttackValue(const IDiceProgression& progression, int level, int evolution, bool normalized) = 0;
    virtual int GetDefenceValue(const IDiceProgression& progression, int level, int evolution, bool normalized) = 0;
    virtual int GetHealthValue(const IDiceProgression& progression, int level, int evolution, bool normalized) = 0;
    // Below 1, the level and evolution are the die's own.
    virtual int GetPowerValue(const plat::Ref<IDiceView>& die, int level, int evolution) = 0;
    virtual int GetPowerValue(const plat::Ref<IDiceView>& die, const Elements* favoured, bool normalized) = 0;
    virtual int GetPowerValue(const IDiceProgression& progression, int level, int evolution) = 0;
    virtual int GetPowerValue(const Dice& dice, const Elements* favoured) = 0;
    virtual int GetTotalPowerScore(const std::vector<Dice>& collected) = 0;
    virtual int GetMaxTotalPowerScore() = 0;
};

// Handles of the templates and assets that occupant data names.
class OccupantHandle : public kestrel::io::PrefabHandle<TileOccupantView> {
  public:
    using PrefabHandle::PrefabHandle;
};

class IOccupantFrameHandle : public virtual kestrel::io::IResourceHandle {};

class OccupantFrameHandle : public kestrel::io::PrefabHandle<OccupantFrame>, public IOccupantFrameHandle {
  public:
    using PrefabHandle::PrefabHandle;
};

using RecipeHandle = kestrel::io::ResourceHandle<Recipe>;
using MonsterSkillHandle = kestrel::io::ResourceHandle<MonsterSkill>;

}  // namespace Harrowdel
