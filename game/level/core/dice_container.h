// The dice tray: one place and one skill charge indicator per die slot, the plane the dice lie on, and the outline
// that marks one die as a skill's target. The charge indicators hold each die's charge: the services that charge
// dice read and write it here.
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/highlightable.h"
#include "game/data/in_game_settings.h"
#include "game/dice/dice_info.h"
#include "game/dice/player_skill.h"
#include "game/effects/animated_text.h"
#include "game/effects/effect_target.h"
#include "game/level/core/recipe_display.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IDiceView;
class IDiceBuilder;
class ILang;
class SkillChargeIndicator;
class SkillChargedSignal;

// Also what the dice info card reads of a die's charge (IChargeSource).
class ISkillChargeIndicator : public virtual IHighlightable, public virtual IHasRecipe, public IChargeSource {
  public:
    virtual plat::Ref<IDiceView> Dice() const = 0;
    virtual SkillChargeType Type() const = 0;
    // Value is at least Max.
    virtual bool Full() const = 0;
    virtual plat::Ref<IIngredient> Ingredient() const = 0;
    virtual void SetColors(glm::vec4 mainColor, glm::vec4 outlineColor) = 0;
    virtual bool Charged(int amount) const = 0;
    // The charge number is the tray's; it is accepted and not used.
    virtual plat::Ref<plat::Promise<>> ChargeBy(int amount, plat::Ref<IAnimatedText> chargeNumber, bool animate) = 0;
    virtual plat::Ref<plat::Promise<>> ChargeTo(int amount, plat::Ref<IAnimatedText> chargeNumber, bool animate) = 0;
    // Requests are counted: the indicator stays highlighted until each one is released.
    virtual void RequestHighlight(bool highlight, bool animate) = 0;
    virtual float GetAnimDuration(int toValue) const = 0;
    // The sprite the indicator's ingredient takes when a roll matches it.
    virtual const std::string& MatchSprite() const = 0;
};

class ISkillChargeIndicators {
  public:
    virtual ~ISkillChargeIndicators() = default;
    // The indicator of the die, or none.
    virtual plat::Ref<ISkillChargeIndicator> GetIndicator(const plat::Ref<IDiceView>& dice) = 0;
    virtual const std::vector<plat::Ref<SkillChargeIndicator>>& SkillChargeIndicators() const = 0;
    // The level's skill-charged signal, for the services that charge indicators.
    virtual SkillChargedSignal& SkillCharged() = 0;
    virtual plat::Ref<IAnimatedText> ChargeNumber() const = 0;
};

class IDiceContainer : public virtual kestrel::engine::IComponent, public virtual ISkillChargeIndicators {
  public:
    using ISkillChargeIndicators::GetIndicator;
    // Puts the die on its place and links it to the slot's indicator.
    virtual void SetDice(int index, const plat::Ref<IDiceView>& dice, IDiceBuilder& diceBuilder, ILang& lang) = 0;
    virtual const IHasPlane& DicePlane() const = 0;
    virtual plat::Ref<ISkillChargeIndicator> GetIndicator(int index) = 0;
};

// Marks one die as the target of a skill being aimed.
class IDiceOutliner {
  public:
    virtual ~IDiceOutliner() = default;
    virtual void ShowOutline(const plat::Ref<IDiceView>& dice) = 0;
    virtual void HideOutline() = 0;
};

}  // namespace Harrowdel
