/*
 * Fills the info dialog of one examined occupant and hides the sections it has nothing for.
 * DoDirectOpen only stores the subject; the mediator calls Refresh before each opening, which
 * reads the stats from the occupant's settings and the texts through a short-lived
 * OccupantInfoTexts. That helper turns the override record, the occupant's own record and its name
 * into text keys, and an empty optional from it means there is no text to show.
 */
#include "game/dialogs/occupant_info_dialog.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "framework/util/color_util.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_RECORD(OccupantInfoSubject, settings, overrideInfo, name, health, armor);
PLAT_REGISTER(OccupantInfoDialog, Dialog, titleLabel, visualRoots, statRoots, attackStatRoot, healthStatRoot, attack,
              attackModColor, attackIcon, meleeAttackSprite, rangedAttackSprite, healthIcon, health, armorSpacer,
              armorIcon, armor, statusRoots, skillRoots, recipeRoots, recipeIcons, recipeDescription, recipeName,
              specialRoots, specialText, flavorRoots, flavorText);

std::optional<std::string> OccupantInfoTexts::PickKey(const std::vector<std::string>& keys) {
    for (const auto& key : keys)
        if (!key.empty()) return key;
    return std::nullopt;
}

std::string OccupantInfoTexts::Formed(const char* postfix) {
    return lang_.FormKey(OCCUPANT_PREFIX, name_, postfix);
}

// Only the first non-empty key is tried: a formed key is never empty.
std::optional<std::string> OccupantInfoTexts::Lookup(const std::vector<std::string>& keys) {
    auto key = PickKey(keys);
    if (!key || !lang_.HasKey(*key)) return std::nullopt;
    return lang_.Get(*key);
}

std::optional<std::string> OccupantInfoTexts::GetOccupantName() {
    // With no override key and an own key "Foo", only "Foo" is looked up. If the tables lack it
    // there is no name, even when they hold the formed key.
    return Lookup({override_.overrideNameKey, base_.overrideNameKey, lang_.FormKey(OCCUPANT_PREFIX, name_)});
}

std::optional<std::string> OccupantInfoTexts::GetRecipeDescription() {
    return Lookup({override_.overrideRecipeKey, base_.overrideRecipeKey, Formed(RECIPE_DESC_POSTFIX)});
}

std::optional<std::string> OccupantInfoTexts::GetRecipeName() {
    if (auto name = Lookup({override_.overrideRecipeNameKey, base_.overrideRecipeNameKey, Formed(RECIPE_NAME_POSTFIX)}))
        return name;
    // The second try builds on a recipe key set in one of the records, adding "Name" to it.
    // Without such a key there is no second try, as the name key formed from the occupant has
    // already failed.
    auto recipe = PickKey({override_.overrideRecipeKey, base_.overrideRecipeKey});
    if (!recipe) return std::nullopt;
    return Lookup({lang_.FormKey(*recipe, "Name")});
}

std::optional<std::string> OccupantInfoTexts::GetSpecialText() {
    return Lookup({override_.overrideSpecialKey, base_.overrideSpecialKey, Formed(SPECIAL_POSTFIX)});
}

std::optional<std::string> OccupantInfoTexts::GetFlavorText() {
    auto text = Lookup({override_.overrideFlavorKey, base_.overrideFlavorKey, Formed(FLAVOR_POSTFIX)});
    // Additional texts only extend a main text; without one they are dropped.
    if (!text) return std::nullopt;
    // The two lists are never merged: with A in the override and B and C in the own record, only A
    // is appended.
    const auto& additional =
        !override_.additionalFlavorKeys.empty() ? override_.additionalFlavorKeys : base_.additionalFlavorKeys;
    for (const auto& key : additional) *text += " " + lang_.Get(key);
    return text;
}

std::optional<std::string> OccupantInfoTexts::GetSkillName() {
    // Unlike the other getters this one has no formed key to fall back on, so a skill without a
    // key in either record gives nothing.
    auto key = PickKey({override_.overrideSkillKey, base_.overrideSkillKey});
    if (!key || !lang_.HasKey(*key)) return std::nullopt;
    return lang_.Get(*key);
}

void OccupantInfoDialog::Activate(bool flag, const std::vector<plat::Ref<plat::RectTransform>>& roots) {
    for (const auto& root : roots)
        if (root) root->GameObject().SetActive(flag);
}

// A base of 3 and a current value of 5 give "5 (3 + 2)", and a current value of 2 gives "2 (3 -
// 1)", the brackets coloured. The sign is written separately, hence the absolute difference. Equal
// values give the bare number.
std::string OccupantInfoDialog::AttackText(int base, int current, plat::Color modColor) {
    if (current == base) return std::to_string(base);
    // Rounded, not cut off: 0.749 * 255 is 190.995 and must become 191. The channels have to lie
    // between 0 and 1 to fit a byte.
    auto channel = [](float value) { return static_cast<std::uint8_t>(std::lround(value * 255.0f)); };
    std::string hex = kestrel::util::ColorUtil::ColorToHex(
        glm::u8vec4(channel(modColor.r), channel(modColor.g), channel(modColor.b), 255));
    // The colour tag takes six digits, so anything after red, green and blue is cut off.
    if (hex.size() > 6) hex.resize(6);
    return fmt::format("{1} <color=#{0}>({2} {3} {4})</color>", hex, current, base, current > base ? "+" : "-",
                       std::abs(current - base));
}

void OccupantInfoDialog::DoDirectOpen(OccupantInfoSubject examined) {
    occupant_ = std::move(examined);
}

void OccupantInfoDialog::SetSection(const std::optional<std::string>& text, const plat::Ref<plat::Text>& label,
                                    const std::vector<plat::Ref<plat::RectTransform>>& roots) {
    // An empty text hides the section just as a missing one does. The label keeps its old text
    // then, unseen under the hidden roots.
    bool shown = text && !text->empty();
    if (shown && label) label->SetText(*text);
    Activate(shown, roots);
}

void OccupantInfoDialog::Refresh() {
    static const OccupantInfoSettings kNoInfo;
    const OccupantInfoSettings& base = occupant_.settings ? occupant_.settings->InfoSettings() : kNoInfo;
    // TODO(monsters): the status section counts the monster's buffs; no statuses exist yet.
    Activate(false, statusRoots);
    RefreshStats();
    // The stats are refreshed before this return because their roots and icons can be shown or
    // hidden without a text table; only the health and armor numbers need one.
    if (!Lang) return;
    // The helper keeps references to both records, so base and the stored subject must stay in
    // place while it is in use.
    OccupantInfoTexts texts(*Lang, base, occupant_.overrideInfo, occupant_.name);
    if (titleLabel) {
        // A missing name clears the title, so that of an earlier occupant can't stay.
        titleLabel->SetText(texts.GetOccupantName().value_or(""));
        const auto& banner = base.bannerColor;
        const auto& white = DEFAULT_TITLE_COLOR_SETTING;
        // The squared distance over four channels; the limit below corresponds to a distance of
        // about 0.00001. A banner of the default white leaves the label's colour alone, while a
        // single channel at 0.99 gives about 0.0001 and is applied.
        float distance = (banner.r - white.r) * (banner.r - white.r) + (banner.g - white.g) * (banner.g - white.g) +
                         (banner.b - white.b) * (banner.b - white.b) + (banner.a - white.a) * (banner.a - white.a);
        if (distance >= 9.9999994e-11f) titleLabel->SetColour({banner.r, banner.g, banner.b, banner.a});
    }
    // TODO(level): the copy's frame height chooses the visual root; a one-tile root until the grid's views exist.
    for (std::size_t i = 0; i < visualRoots.size(); ++i)
        if (visualRoots[i]) visualRoots[i]->GameObject().SetActive(i == 0);
    // TODO(monsters): a monster's skill shows its counter, name and description (GetInfo); no skills exist yet.
    Activate(false, skillRoots);
    RefreshRecipe(texts);
    SetSection(texts.GetSpecialText(), specialText, specialRoots);
    SetSection(texts.GetFlavorText(), flavorText, flavorRoots);
}

void OccupantInfoDialog::RefreshStats() {
    // The cast gives null for an occupant that is no monster, which hides the stats just as a
    // monster without attack, health and armor does.
    auto monster = plat::Cast<MonsterSettings>(occupant_.settings);
    if (!monster || (monster->AttackStrength() <= 0 && monster->InitialHealth() <= 0 && monster->InitialArmor() <= 0)) {
        Activate(false, statRoots);
        return;
    }
    Activate(true, statRoots);
    int strength = std::max(0, monster->AttackStrength());
    bool attackShown = strength >= 1;
    if (attackShown) {
        if (attack) attack->SetText(AttackText(strength, strength, attackModColor));
        // A range of 1 shows the melee sprite, 2 or more the ranged one.
        if (attackIcon) attackIcon->SetSprite(monster->AttackRange() < 2 ? meleeAttackSprite : rangedAttackSprite);
    }
    // With the attack hidden, the health group moves from the left to the centre of its row.
    if (attackStatRoot) attackStatRoot->GameObject().SetActive(attackShown);
    if (healthStatRoot)
        if (auto group = healthStatRoot->GameObject().GetComponent<plat::HorizontalLayoutGroup>())
            group->SetChildAlignment(attackShown ? plat::ChildAlignment::MiddleLeft
                                                 : plat::ChildAlignment::MiddleCenter);
    // Whether health and armor show depends on the initial values, not the current ones: a monster
    // with 0 of 5 health left still shows its health.
    bool healthShown = monster->InitialHealth() >= 1;
    bool armorShown = monster->InitialArmor() >= 1;
    // TODO(level): health and armor are divided by the occupant's single-heart damage.
    if (health && healthShown && Lang)
        health->SetText(Lang->OccupantInfoStat(occupant_.health, monster->InitialHealth()));
    if (health) health->GameObject().SetActive(healthShown);
    if (healthIcon) healthIcon->GameObject().SetActive(healthShown);
    if (armor && armorShown && Lang) armor->SetText(Lang->OccupantInfoStat(occupant_.armor, monster->InitialArmor()));
    if (armor) armor->GameObject().SetActive(armorShown);
    if (armorIcon) armorIcon->GameObject().SetActive(armorShown);
    // The spacer separates health from armor, so it needs both: 5 health and no armor leave it
    // hidden.
    if (armorSpacer) armorSpacer->SetActive(healthShown && monster->InitialArmor() > 0);
}

void OccupantInfoDialog::RefreshRecipe(OccupantInfoTexts& texts) {
    auto recipe = occupant_.settings ? occupant_.settings->GetRecipe() : nullptr;
    Activate(bool(recipe), recipeRoots);
    // Past this return the settings are known to be set, since the recipe can only come from them;
    // the icon loop relies on that. With three icons and two ingredients the third icon is hidden,
    // and ingredients beyond the last icon get none.
    if (!recipe) return;
    if (recipeDescription) recipeDescription->SetText(texts.GetRecipeDescription().value_or(""));
    if (recipeName) recipeName->SetText(texts.GetRecipeName().value_or(""));
    // TODO(monsters): each icon shows its ingredient's recipe sprite.
    for (std::size_t i = 0; i < recipeIcons.size(); ++i)
        if (recipeIcons[i]) recipeIcons[i]->GameObject().SetActive(i < occupant_.settings->DefaultIngredients().size());
}

plat::Ref<plat::Promise<>> OccupantInfoDialogMediator::OnPreOpen(bool reshow) {
    // Runs on a reshow too, so the sections are built again from the stored subject before the
    // base class goes on with the opening.
    view->Refresh();
    return DialogMediator::OnPreOpen(reshow);
}

}  // namespace Harrowdel
