/*
 * Fills and runs a dialog that examines one board occupant through a live clone of it. Opening
 * finds or makes the clone and brings its bars, statuses and countdown up to date; the mediator
 * then has the sections filled, moves the clone into the dialog, and on close has it put away for
 * reuse. Most numbers are read from the occupant on the grid, while the clone supplies the
 * picture, the info records and the object name from which text keys are formed. The order
 * matters: filling the sections picks the visual root and records the scale that the move and the
 * return rely on.
 */
#include "game/level/dialogs/occupant_info_dialog.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "framework/engine/layers.h"
#include "framework/util/color_util.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/recipe_display.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(OccupantInfoDialog, Dialog, titleLabel, visualRoots, statRoots, attackStatRoot, healthStatRoot, attack,
              attackModColor, attackIcon, meleeAttackSprite, rangedAttackSprite, healthIcon, health, armorSpacer,
              armorIcon, armor, statusRoots, statusCounter, statusText, skillRoots, skillCounter, skillName,
              skillDescription, recipeRoots, recipeIcons, recipeDescription, recipeName, specialRoots, specialText,
              flavorRoots, flavorText);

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
    return Lookup({override_.overrideNameKey, base_.overrideNameKey, lang_.FormKey(OCCUPANT_PREFIX, name_)});
}

std::optional<std::string> OccupantInfoTexts::GetRecipeDescription() {
    return Lookup({override_.overrideRecipeKey, base_.overrideRecipeKey, Formed(RECIPE_DESC_POSTFIX)});
}

// Two rounds: first a key meant for the name itself, then one derived from the recipe override
// key. The second round also runs when the key chosen in the first is absent from the language
// data.
std::optional<std::string> OccupantInfoTexts::GetRecipeName() {
    if (auto name = Lookup({override_.overrideRecipeNameKey, base_.overrideRecipeNameKey, Formed(RECIPE_NAME_POSTFIX)}))
        return name;
    // Without a recipe override key there is nothing to derive a name from, so the formed occupant
    // key is not used here.
    auto recipe = PickKey({override_.overrideRecipeKey, base_.overrideRecipeKey});
    if (!recipe) return std::nullopt;
    return Lookup({lang_.FormKey(*recipe, "Name")});
}

std::optional<std::string> OccupantInfoTexts::GetSpecialText() {
    return Lookup({override_.overrideSpecialKey, base_.overrideSpecialKey, Formed(SPECIAL_POSTFIX)});
}

std::optional<std::string> OccupantInfoTexts::GetFlavorText() {
    auto text = Lookup({override_.overrideFlavorKey, base_.overrideFlavorKey, Formed(FLAVOR_POSTFIX)});
    if (!text) return std::nullopt;
    // The two lists are not merged: a single additional key in the override record replaces the
    // whole base list. The additions are appended to a main text, so without one they are dropped.
    const auto& additional =
        !override_.additionalFlavorKeys.empty() ? override_.additionalFlavorKeys : base_.additionalFlavorKeys;
    for (const auto& key : additional) *text += " " + lang_.Get(key);
    return text;
}

// Unlike the other texts this one has no formed key to fall back on. An empty result is normal and
// lets RefreshSkill use the name the skill reports.
std::optional<std::string> OccupantInfoTexts::GetSkillName() {
    auto key = PickKey({override_.overrideSkillKey, base_.overrideSkillKey});
    if (!key || !lang_.HasKey(*key)) return std::nullopt;
    return lang_.Get(*key);
}

void OccupantInfoDialog::Activate(bool flag, const std::vector<plat::Ref<plat::RectTransform>>& roots) {
    for (const auto& root : roots)
        if (root) root->GameObject().SetActive(flag);
}

// Equal values give the plain number. With base 3 and current 5 the text is 5 followed by a
// coloured (3 + 2); with current 1 it is 1 and (3 - 2), the sign being chosen apart from the
// absolute difference.
std::string OccupantInfoDialog::AttackText(int base, int current, plat::Color modColor) {
    if (current == base) return std::to_string(base);
    // Maps a 0 to 1 colour channel to a rounded byte, so 0.533 becomes 136. Input outside that
    // range is not clamped here.
    auto channel = [](float value) { return static_cast<std::uint8_t>(std::lround(value * 255.0f)); };
    std::string hex = kestrel::util::ColorUtil::ColorToHex(
        glm::u8vec4(channel(modColor.r), channel(modColor.g), channel(modColor.b), 255));
    // Keeps at most six characters, so the tag gets red, green and blue without an alpha part.
    if (hex.size() > 6) hex.resize(6);
    return fmt::format("{1} <color=#{0}>({2} {3} {4})</color>", hex, current, base, current > base ? "+" : "-",
                       std::abs(current - base));
}

std::string OccupantInfoDialog::HeartsText(kestrel::ILangBase& lang, int current, int max, int heart) {
    // Keeps both divisions below from dividing by zero; a heart size of zero or less counts each
    // point as one heart.
    if (heart <= 0) heart = 1;
    // Whole hearts only: a heart partly lost no longer counts.
    const int shown = static_cast<int>(std::trunc(static_cast<float>(current) / static_cast<float>(heart)));
    std::string text = lang.Get("OccupantInfoStat");
    // Replaces each occurrence of a placeholder, searching from the start again every time. This
    // ends because the digits put in cannot contain the placeholder. With 6 points of 9 and 3 per
    // heart, the text receives 2 and 3.
    auto fill = [&text](std::string_view name, int value) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, name.size(), std::to_string(value));
    };
    fill("${current}", shown);
    fill("${max}", max / heart);
    return text;
}

void OccupantInfoDialog::Awake() {
    DirectOpenDialog::Awake();
    overlayMask_ = Layers::OverlayTop().Index();
    if (plat::UiSystem* ui = plat::UiSystem::Current()) {
        ui->addingOverlayItems.AddListener(this, &OccupantInfoDialog::AddOccupantItems);
        // Remembers that the listener was really added, so OnDestroy removes it only in that case.
        drawing_ = true;
    }
}

// The listener goes before the base class tears down, so no draw pass can call into a dialog that
// is being destroyed. The UI system is looked up again because it may no longer exist.
void OccupantInfoDialog::OnDestroy() {
    if (drawing_)
        if (plat::UiSystem* ui = plat::UiSystem::Current())
            ui->addingOverlayItems.RemoveListener(this, &OccupantInfoDialog::AddOccupantItems);
    drawing_ = false;
    DirectOpenDialog::OnDestroy();
}

// The dialog draws over the board's cameras, so the copy's sprites join the dialog's own items, above its widgets and
// in their order on the board.
void OccupantInfoDialog::AddOccupantItems(plat::render::DrawList& list) {
    // This runs for the UI system's overlay pass whether or not the dialog is open; with no copy
    // on show it adds nothing.
    if (!occupant_.IsReadable() || !IsActiveAndEnabled()) return;
    plat::GameObject& copy = occupant_->GameObject();
    if (!copy.ActiveInHierarchy()) return;
    for (const auto& renderer : copy.GetComponentsInChildren<plat::SpriteRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->Shown()) continue;
        const plat::render::Sprite* sprite = renderer->Sprite();
        if (!sprite) continue;
        plat::render::SpriteItem item;
        item.material = renderer->SharedMaterial().get();
        item.sortingLayer = 1000;
        // Folds the board's sorting layer and order into one number, since all these items share
        // one sorting layer. Layer 2 with order 5 gives 2005, ahead of layer 1 with order 900 at
        // 1900. The board order holds as long as orders within a layer span less than 1000.
        item.orderInLayer = renderer->SortingLayerValue() * 1000 + renderer->sortingOrder;
        item.layer = plat::kUiLayer;
        item.SetSprite(*sprite);
        item.transform = renderer->Transform().LocalToWorld();
        if (renderer->drawMode == plat::SpriteDrawMode::Sliced) item.size = renderer->size;
        item.color = {renderer->color.r, renderer->color.g, renderer->color.b, renderer->color.a};
        item.flipX = renderer->flipX;
        item.flipY = renderer->flipY;
        list.AddSprite(item);
    }
}

// Builds a copy that stays inactive until MoveOccupantToDialog shows it. Returns an empty
// reference when cloning fails or the clone has no occupant view. What changes between
// examinations is left to DoDirectOpen.
plat::Ref<ITileOccupantView> OccupantInfoDialog::MakeCopy(const plat::Ref<ITileOccupantView>& examined) {
    plat::GameObject& original = examined->GameObject();
    plat::CloneOptions options;
    options.parent = original.Transform().Parent();
    // Starting inactive leaves time to hand over the settings and the countdown flag below before
    // the copy wakes.
    options.startInactive = true;
    // The name must match the original's, because Refresh forms the text keys from the copy's
    // object name.
    options.name = original.Name();
    plat::Ref<plat::GameObject> object = original.Clone(options);
    if (!object) return {};
    plat::Ref<ITileOccupantView> copy = object->GetComponent<ITileOccupantView>();
    if (!copy) {
        object->DestroyImmediate();
        return {};
    }
    copy->SetSettings(examined->Settings());
    // The copy's countdown is the examined one's, given at each opening; it must not restart when the copy wakes.
    copy->SetSkipAutomaticCountdownInit(true);
    object->SetActive(false);
    // Only the scale of the bars is carried over here, steps and maximum; their current values are
    // set at each opening.
    if (auto monster = plat::Cast<IMonsterView>(copy)) {
        plat::Ref<IOccupantFrame> from = examined->OccupantFrame();
        plat::Ref<IOccupantFrame> to = monster->OccupantFrame();
        if (from && to) {
            auto bars = {std::pair{from->ShieldBar(), to->ShieldBar()}, std::pair{from->HealthBar(), to->HealthBar()}};
            for (const auto& [source, target] : bars) {
                if (!source || !target) continue;
                target->SetStepsPerItem(source->StepsPerItem());
                target->SetMax(source->Max());
            }
        }
    }
    if (plat::Ref<IOccupantFrame> frame = copy->OccupantFrame()) {
        frame->InitializeCounter();
        // The skill display is turned off for an occupant without a skill and for one whose skill
        // goes off on its destruction.
        plat::Ref<MonsterSkill> skill = examined->Skill();
        if (!skill || skill->ActivateOnDestroy()) frame->DisableSkill();
    }
    return copy;
}

// Chooses the copy for this opening and brings it up to date. An early return leaves occupant_
// empty, and Refresh and MoveOccupantToDialog then do nothing.
void OccupantInfoDialog::DoDirectOpen(plat::Ref<ITileOccupantView> examined) {
    originalOccupant_ = examined;
    occupant_.Reset();
    if (!examined.IsReadable()) return;
    stunned_ = examined->Stunned();
    // Copies are matched by the identity of the examined occupant, so two occupants of the same
    // kind get a copy each.
    auto found =
        std::find_if(clones_.begin(), clones_.end(), [&](const auto& entry) { return entry.first == examined; });
    if (found == clones_.end()) {
        plat::Ref<ITileOccupantView> copy = MakeCopy(examined);
        if (!copy) return;
        clones_.emplace_back(examined, copy);
        found = std::prev(clones_.end());
    }
    if (!found->second.IsReadable()) return;
    occupant_ = found->second;
    // From here on the state is written at each opening, because a reused copy still carries the
    // values of its last examination.
    occupant_->SetImmuneToStun(examined->ImmuneToStun());
    auto monster = plat::Cast<IMonsterView>(occupant_);
    auto original = plat::Cast<IMonsterView>(examined);
    if (monster && original) {
        if (plat::Ref<IOccupantFrame> frame = monster->OccupantFrame()) {
            if (auto bar = frame->HealthBar()) bar->SetValueInstant(examined->Health());
            if (auto bar = frame->ShieldBar()) bar->SetValueInstant(examined->Armor());
        }
        std::vector<plat::Ref<IMonsterStatus>> statuses;
        statuses.reserve(8);
        original->GetStatuses(statuses);
        monster->SetStatuses(statuses);
    }
    if (occupant_->HasSkillCounter()) occupant_->SetSkillCountDown(examined->SkillCountDown());
}

// Missing and empty text both hide the section; the label then keeps its old text, unseen under
// the hidden roots.
void OccupantInfoDialog::SetSection(const std::optional<std::string>& text, const plat::Ref<plat::Text>& label,
                                    const std::vector<plat::Ref<plat::RectTransform>>& roots) {
    bool shown = text && !text->empty();
    if (shown && label) label->SetText(*text);
    Activate(shown, roots);
}

// Needs DoDirectOpen to have run, and must come before MoveOccupantToDialog. Without battle rules
// the skill parameters fall back to a multiplier of 1 and a start health of 0.
void OccupantInfoDialog::Refresh(const plat::Ref<IBattleRules>& battleRules) {
    if (!occupant_.IsReadable() || !originalOccupant_.IsReadable()) return;
    skillParams_ = IMonsterSkill::InfoParameters(battleRules ? battleRules->ForceMultiplier() : 1.0f,
                                                 battleRules ? battleRules->StartHealth() : 0, occupant_, battleRules);
    RefreshStatus();
    RefreshStats(battleRules);
    // Static because the texts object keeps references to the records it is given, and this empty
    // record stands in for either one.
    static const OccupantInfoSettings kNoInfo;
    const OccupantInfoSettings& base = occupant_->Settings() ? occupant_->InfoSettings() : kNoInfo;
    const OccupantInfoSettings* own = occupant_->OverrideInfoSettings();
    // Statuses and stats are already filled at this point; what follows needs the language data,
    // including RefreshSkill, which uses Lang without a check.
    if (!Lang) return;
    OccupantInfoTexts texts(*Lang, base, own ? *own : kNoInfo, occupant_->GameObject().Name());
    if (titleLabel) {
        titleLabel->SetText(texts.GetOccupantName().value_or(""));
        const auto& banner = base.bannerColor;
        const auto& white = DEFAULT_TITLE_COLOR_SETTING;
        // Squared distance between the banner colour and the default white. A banner that is
        // practically white leaves the label's colour as it is, while one with red at 0.9 and the
        // rest at 1 gives about 0.01 and is applied.
        float distance = (banner.r - white.r) * (banner.r - white.r) + (banner.g - white.g) * (banner.g - white.g) +
                         (banner.b - white.b) * (banner.b - white.b) + (banner.a - white.a) * (banner.a - white.a);
        if (distance >= 9.9999994e-11f) titleLabel->SetColour({banner.r, banner.g, banner.b, banner.a});
    }
    // Must be read before MoveOccupantToDialog rescales the copy; ReturnOccupantToGrid restores
    // this value.
    originalScale_ = occupant_->GameObject().Transform().LocalScale();
    plat::Ref<IOccupantFrame> frame = occupant_->OccupantFrame();
    const int height = frame ? frame->Height() : 1;
    // Heights count from 1 and roots from 0, so height 2 shows visualRoots[1]. A height beyond the
    // list leaves no root active.
    for (std::size_t i = 0; i < visualRoots.size(); ++i)
        if (visualRoots[i]) visualRoots[i]->GameObject().SetActive(static_cast<int>(i) + 1 == height);
    RefreshSkill(texts);
    RefreshRecipe(texts);
    SetSection(texts.GetSpecialText(), specialText, specialRoots);
    SetSection(texts.GetFlavorText(), flavorText, flavorRoots);
}

void OccupantInfoDialog::RefreshStatus() {
    auto monster = plat::Cast<IMonsterView>(originalOccupant_);
    if (!monster) {
        Activate(false, statusRoots);
        return;
    }
    std::vector<plat::Ref<IMonsterStatus>> statuses;
    statuses.reserve(8);
    monster->GetStatuses(statuses);
    // The buffs by name, in the order they first show up.
    std::vector<std::string> buffs;
    int indicator = 0;
    for (const auto& status : statuses) {
        if (!status) continue;
        // The number sums over every status, buff or not, though only a buff makes the section
        // appear. A buff with 2 and another status with 1 show 3 beside the first buff's name.
        indicator += status->IndicatorNumber();
        if (status->IsBuff() && std::find(buffs.begin(), buffs.end(), status->Name()) == buffs.end())
            buffs.push_back(status->Name());
    }
    bool shown = !buffs.empty();
    if (shown) {
        if (statusCounter) statusCounter->SetText(std::to_string(indicator));
        if (statusText) statusText->SetText(buffs.front());
    }
    Activate(shown, statusRoots);
}

void OccupantInfoDialog::RefreshSkill(OccupantInfoTexts& texts) {
    plat::Ref<MonsterSkill> skill = originalOccupant_->Skill();
    if (!skill) {
        Activate(false, skillRoots);
        // This is the frame of the occupant on the grid; the copy's own was handled in MakeCopy.
        if (plat::Ref<IOccupantFrame> frame = originalOccupant_->OccupantFrame()) frame->DisableSkill();
        return;
    }
    Activate(true, skillRoots);
    IMonsterSkill::InfoResult info = skill->GetInfo(skillParams_, *Lang);
    if (skillDescription) skillDescription->SetText(info.description);
    if (info.showNameAndCounter) {
        if (skillCounter) skillCounter->SetText(std::to_string(skill->Duration()));
        if (skillName) skillName->SetText(texts.GetSkillName().value_or(info.name));
    }
    // Has to follow the Activate call above, which turns on the whole list: the first root holds
    // the name and counter and is hidden again when the skill does not want them shown.
    if (!skillRoots.empty() && skillRoots[0]) skillRoots[0]->GameObject().SetActive(info.showNameAndCounter);
}

void OccupantInfoDialog::RefreshStats(const plat::Ref<IBattleRules>& battleRules) {
    auto monster = plat::Cast<IMonsterView>(originalOccupant_);
    auto own = monster ? plat::Cast<IMonsterSettings>(monster->Settings()) : nullptr;
    // The whole stat block depends on the settings' starting values, so an occupant that starts
    // with none of the three shows no stats.
    if (!own || (own->AttackStrength() <= 0 && own->InitialHealth() <= 0 && own->InitialArmor() <= 0)) {
        Activate(false, statRoots);
        return;
    }
    Activate(true, statRoots);
    // The flag asks for the strength without statuses when true and with them when false. Negative
    // results are raised to 0 below.
    int base = battleRules ? battleRules->MonsterAttackStrength(monster, true) : monster->UnmodifiedAttackStrength();
    int current = battleRules ? battleRules->MonsterAttackStrength(monster, false) : monster->AttackStrength();
    base = std::max(0, base);
    current = std::max(0, current);
    // Decided by the base strength alone: base 0 raised to 2 by a status shows no attack, while
    // base 2 lowered to 0 still does.
    bool attackShown = base >= 1;
    if (attackShown) {
        if (attack) attack->SetText(AttackText(base, current, attackModColor));
        if (attackIcon) attackIcon->SetSprite(monster->AttackRange() < 2 ? meleeAttackSprite : rangedAttackSprite);
    }
    if (attackStatRoot) attackStatRoot->GameObject().SetActive(attackShown);
    // With the attack hidden, health is centred in the row instead of standing left beside it.
    if (healthStatRoot)
        if (auto group = healthStatRoot->GameObject().GetComponent<plat::HorizontalLayoutGroup>())
            group->SetChildAlignment(attackShown ? plat::ChildAlignment::MiddleLeft
                                                 : plat::ChildAlignment::MiddleCenter);
    // The numbers come from the occupant on the grid: the copy's bars start from its current values only.
    plat::Ref<IOccupantFrame> frame = originalOccupant_->OccupantFrame();
    const int heart = originalOccupant_->SingleHeartDamage();
    bool healthShown = monster->InitialHealth() >= 1;
    bool armorShown = monster->InitialArmor() >= 1;
    // The full amount comes from the grid occupant's bar, and counts as 0 when there is no frame
    // or bar.
    auto initial = [](const plat::Ref<IMonsterHealthBar>& bar) { return bar ? bar->InitialValue() : 0; };
    if (health && healthShown && Lang)
        health->SetText(
            HeartsText(*Lang, originalOccupant_->Health(), initial(frame ? frame->HealthBar() : nullptr), heart));
    if (health) health->GameObject().SetActive(healthShown);
    if (healthIcon) healthIcon->GameObject().SetActive(healthShown);
    if (armor && armorShown && Lang)
        armor->SetText(
            HeartsText(*Lang, originalOccupant_->Armor(), initial(frame ? frame->ShieldBar() : nullptr), heart));
    if (armor) armor->GameObject().SetActive(armorShown);
    if (armorIcon) armorIcon->GameObject().SetActive(armorShown);
    // The gap is needed only when both health and armor stand in the row.
    if (armorSpacer) armorSpacer->SetActive(healthShown && monster->InitialArmor() > 0);
}

void OccupantInfoDialog::RefreshRecipe(OccupantInfoTexts& texts) {
    plat::Ref<Recipe> recipe = originalOccupant_->Settings() ? originalOccupant_->Settings()->GetRecipe() : nullptr;
    Activate(bool(recipe), recipeRoots);
    if (!recipe) return;
    if (recipeDescription) recipeDescription->SetText(texts.GetRecipeDescription().value_or(""));
    std::optional<std::string> name = texts.GetRecipeName();
    if (recipeName) {
        recipeName->SetText(name.value_or(""));
        recipeName->GameObject().SetActive(name && !name->empty());
    }
    std::vector<plat::Ref<IIngredient>> ingredients;
    ingredients.reserve(8);
    originalOccupant_->GetIngredients(ingredients);
    for (std::size_t i = 0; i < recipeIcons.size(); ++i) {
        if (!recipeIcons[i]) continue;
        // Icons past the last ingredient, or at an empty entry, are hidden, so none remain from an
        // earlier recipe; ingredients beyond the number of icons are not shown.
        bool shown = i < ingredients.size() && ingredients[i];
        if (shown) recipeIcons[i]->SetSprite(ingredients[i]->RecipeSprite());
        recipeIcons[i]->GameObject().SetActive(shown);
    }
}

void OccupantInfoDialog::MoveOccupantToDialog() {
    if (!occupant_.IsReadable()) return;
    plat::GameObject& copy = occupant_->GameObject();
    // Looks the layer up again if Awake found none or has not run; a negative index leaves the
    // copy on its own layer.
    if (overlayMask_ < 0) overlayMask_ = Layers::OverlayTop().Index();
    if (overlayMask_ >= 0) copy.SetLayer(overlayMask_, true);
    // Takes the first active root, the one Refresh switched on for the height. With none active
    // the copy keeps its current parent.
    plat::RectTransform* root = nullptr;
    for (const auto& visual : visualRoots)
        if (visual && visual->GameObject().ActiveSelf()) {
            root = visual.Get();
            break;
        }
    copy.SetActive(true);
    plat::Transform& transform = copy.Transform();
    // Local values are not adjusted for the new parent; the lines below reset them so the copy
    // sits at the root's origin, unrotated.
    if (root) transform.SetParent(root, false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform)) rect->SetAnchoredPosition(glm::vec2(0.0f));
    // The dialog measures in canvas units, each a hundredth of the board's world units at the canvas's reference
    // pixels per unit: the copy takes half its board size in them, and the visual root's own scale enlarges it.
    const plat::Canvas* canvas = plat::Canvas::Of(GameObject());
    const float perUnit = canvas ? canvas->ReferencePixelsPerUnit() : 1.0f;
    // With 100 reference pixels per unit and a dialog scale of 1 this is 0.01, so a copy of board
    // scale 1 ends at 1 / 0.01 * 0.5 = 50. A zero scale uses a factor of 1 instead of dividing.
    // The x value sets all three axes.
    const float own = GameObject().Transform().LocalScale().x / perUnit;
    transform.SetLocalScale(glm::vec3(originalScale_.x * (own != 0.0f ? 1.0f / own : 1.0f) * 0.5f));
}

// Runs onComplete while the copy is still active and held in occupant_. The callback must leave
// occupant_ set, since it is used again right after. The copy's parent is not changed here.
void OccupantInfoDialog::ReturnOccupantToGrid(const std::function<void()>& onComplete) {
    if (!occupant_.IsReadable()) {
        occupant_.Reset();
        // Closing goes through this callback, so it must run even when there is no copy left to
        // put away.
        if (onComplete) onComplete();
        return;
    }
    occupant_->GameObject().Transform().SetLocalScale(originalScale_);
    if (onComplete) onComplete();
    occupant_->GameObject().SetActive(false);
    occupant_.Reset();
}

plat::Ref<plat::Promise<>> OccupantInfoDialogMediator::OnPreOpen(bool reshow) {
    // Comes first because it activates the visual root and records the scale that the next call
    // uses.
    view->Refresh(BattleRules.Get());
    view->MoveOccupantToDialog();
    if (const auto& copy = view->Occupant(); copy.IsReadable()) {
        // Done after the move has made the copy active, and undone in DoClose before the copy is
        // deactivated.
        copy->Examined(true);
        if (view->Stunned()) copy->ForceStun(false);
    }
    return DialogMediator::OnPreOpen(reshow);
}

// The copy is still active here, so its animator is ready and its examined pose ends before it is put away.
void OccupantInfoDialogMediator::DoClose() {
    // The base close runs inside the callback, after the examined pose is ended and before
    // occupant_ is cleared.
    view->ReturnOccupantToGrid([this] {
        if (const auto& copy = view->Occupant(); copy.IsReadable()) copy->Examined(false);
        DialogMediator::DoClose();
    });
}

}  // namespace Harrowdel
