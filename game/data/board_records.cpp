/*
 * Registers the board, dice and monster records with their fields, and holds the logic too long
 * for the header. A scripted roll works out which dice to raise, a level's favour lists or tests
 * its elements, and recipes and skills turn their handles into objects on request. For the info
 * dialog, a skill builds its text keys from its own name unless the language data has the
 * designer's override keys.
 */
#include "game/data/board_records.h"

#include <algorithm>

#include "framework/engine/layers.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

std::string ElementPortrait(ElementType element) {
    switch (element) {
        case ElementType::Fire:
            return "dice/portrait_fire";
        case ElementType::Water:
            return "dice/portrait_water";
        case ElementType::Earth:
            return "dice/portrait_earth";
        case ElementType::Air:
            return "dice/portrait_air";
        case ElementType::Chaos:
            return "dice/portrait_chaos";
        // Catches NoElement and also a value outside the enum, so the caller gets a usable path
        // either way.
        default:
            return "dice/portrait_neutral";
    }
}

PLAT_ENUM(FaceType, Sword, Shield, Star, Lightning, Empty, Random, Loot, Spiral);
PLAT_ENUM(ElementType, NoElement, Fire, Water, Earth, Air, Chaos);
PLAT_ENUM(ForceRollHighlight, Normal, Dice, Highlightables);
PLAT_RECORD(ForcedFace, face, highlight);
PLAT_RECORD(DesireFaces, amount, face, highlight, exactly);
PLAT_RECORD(ForceRoll, hand, handLayer, handDelay, beforeRollHighlight, beforeRoll, beforeClickClose,
            afterRollHighlight, afterRoll, afterClickClose, afterTurn, explicitDice, faces, desireFaces);
PLAT_RECORD(ExecuteSkill, execute, cancel, diceIndex, targetColumn, targetDistance);
PLAT_RECORD(FortunesFavor, enabled, fire, earth, water, air, chaos);
PLAT_RECORD(HealthSkillInvocation, healthPercentage, armorPercentage, skill);
PLAT_REGISTER(CascadeRule, plat::Object, acceleration, initialSpeed, maxSpeed, delay);
PLAT_REGISTER(Loot, plat::Object, amountMultiplier);
PLAT_REGISTER(Recipe, plat::Object, name, shortId, ingredientPrototype, recipeFull, recipeFullOccupant);
// Only the added field is listed; the others are registered with Recipe, named here as the base.
PLAT_REGISTER(ReusableRecipe, Recipe, recipeRefreshEffect);
PLAT_REGISTER(MonsterSkill, plat::Object, name, duration, activationEffectDelay, activateEffectHandle,
              countDownInGroundZero, activateOnDestroy, waitForEffect, replaceAttack, hideInfo, priority,
              waitForPrevious, blockOtherSkills, hideCounterAndNameInInfo, overrideSkillNameKey,
              overrideSkillDescriptionKey, skipSort, interruptable);
// No field is listed: tutorialsEnabled_ is set by the constructor alone and defaults to true.
PLAT_REGISTER(DefaultChallenge, plat::Object);

// Explicit dice take precedence: with that flag set the wishes are ignored, even when faces is
// empty. Otherwise the result is grouped by wish rather than sorted: highlighted wishes for Star,
// then Sword, over dice showing Sword, Star, Sword give 1, 0, 2.
std::vector<int> ForceRoll::GetHighlights(const std::vector<std::optional<FaceType>>& shownFaces) const {
    std::vector<int> result;
    if (explicitDice) {
        // The script names the dice itself; what they show does not matter.
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (faces[i].highlight) result.push_back(static_cast<int>(i));
        return result;
    }
    for (const auto& desire : desireFaces) {
        if (!desire.highlight) continue;
        for (std::size_t i = 0; i < shownFaces.size(); ++i) {
            // A die without a face holds no value and so never equals the wished one. Every die
            // that matches is taken, however small the wish's amount.
            if (shownFaces[i] != desire.face) continue;
            int index = static_cast<int>(i);
            // Two wishes may name the same face, so an index already present is not added again.
            if (std::find(result.begin(), result.end(), index) == result.end()) result.push_back(index);
        }
    }
    return result;
}

const Layer* ForceRoll::HandLayer() const {
    if (handLayer.empty()) return nullptr;
    return Layers::GetLayer(handLayer);
}

void FortunesFavor::GetActive(std::vector<ElementType>& result) const {
    // Clearing comes before the enabled test, so a reused vector does not keep the elements of an
    // earlier call when the favour is off.
    result.clear();
    if (!enabled) return;
    auto add = [&result](bool on, ElementType element) {
        if (on && std::find(result.begin(), result.end(), element) == result.end()) result.push_back(element);
    };
    // This order differs from the enum's numbering, where Water (2) comes before Earth (3).
    add(fire, ElementType::Fire);
    add(earth, ElementType::Earth);
    add(water, ElementType::Water);
    add(air, ElementType::Air);
    add(chaos, ElementType::Chaos);
}

// Gives the same answer as searching the list from GetActive, without building it; NoElement is
// never favoured.
bool FortunesFavor::IsActive(ElementType element) const {
    if (!enabled) return false;
    switch (element) {
        case ElementType::Fire:
            return fire;
        case ElementType::Water:
            return water;
        case ElementType::Earth:
            return earth;
        case ElementType::Air:
            return air;
        case ElementType::Chaos:
            return chaos;
        default:
            return false;
    }
}

plat::Ref<plat::GameObject> Recipe::Ingredient() {
    if (ingredientPrototype.Empty()) return {};
    return ingredientPrototype.Get(true, nullptr);
}

// The references are taken by value and moved into the members. Inside the constructor the bare
// names mean the parameters, so code added to the body would see the moved-from ones.
IMonsterSkill::InfoParameters::InfoParameters(float forceMultiplier, int playerMaxHealth,
                                              plat::Ref<ITileOccupantView> occupant,
                                              plat::Ref<IBattleRules> battleRules)
    : forceMultiplier(forceMultiplier),
      playerMaxHealth(playerMaxHealth),
      occupant(std::move(occupant)),
      battleRules(std::move(battleRules)) {}

plat::Ref<Effect> MonsterSkill::ActivateEffect() const {
    if (activateEffectHandle.IsEmpty()) return {};
    return plat::Ref<Effect>(activateEffectHandle.Get());
}

// Covers just the activation effect; a kind that refers to further assets has to override this to
// load them early.
void MonsterSkill::LoadResources(kestrel::io::IResourceManager&) {
    // Effect assets load on first use through their handle; touching it here keeps the first firing smooth.
    if (!activateEffectHandle.IsEmpty()) activateEffectHandle.Get();
}

std::string MonsterSkill::GetDescriptionKey(kestrel::ILangBase&) const {
    return std::string(SKILL_PREFIX) + Name() + SKILL_DESC_POSTFIX;
}

std::string MonsterSkill::GetSkillDescription(const InfoParameters&, kestrel::ILangBase& lang) {
    return lang.Get(GetDescriptionKey(lang));
}

// Returning no value tells GetInfo to use the plain text stored under the key.
std::optional<std::string> MonsterSkill::GetSkillDescription(const InfoParameters&, const std::string&,
                                                             kestrel::ILangBase&) {
    return std::nullopt;
}

// Name and description fall back separately, so a skill may override just one. For a skill named
// "Bite" without usable overrides, the keys are "OccupantSkillBite" and "OccupantSkillBiteDesc".
IMonsterSkill::InfoResult MonsterSkill::GetInfo(const InfoParameters& parameters, kestrel::ILangBase& lang) {
    std::string nameKey = !overrideSkillNameKey.empty() && lang.HasKey(overrideSkillNameKey)
                              ? overrideSkillNameKey
                              : std::string(SKILL_PREFIX) + Name();
    std::string description;
    // An override key the language data lacks counts as not set, so the default description is
    // used.
    if (overrideSkillDescriptionKey.empty() || !lang.HasKey(overrideSkillDescriptionKey)) {
        description = GetSkillDescription(parameters, lang);
    } else {
        auto keyed = GetSkillDescription(parameters, overrideSkillDescriptionKey, lang);
        // An empty formatted text is treated like none, and the unformatted text of the key takes
        // its place.
        description = keyed && !keyed->empty() ? *keyed : lang.Get(overrideSkillDescriptionKey);
    }
    // The hide flag is inverted here because the result stores whether to show; the name is filled
    // in even when it is to stay hidden.
    return InfoResult(!hideCounterAndNameInInfo, lang.Get(nameKey), std::move(description));
}

}  // namespace Harrowdel
