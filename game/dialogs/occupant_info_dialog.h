// The dialog that a long press on an occupant of the grid opens: its name, its attack, health and armor, its recipe,
// a special and a flavor text, each section shown only when the occupant has something for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/data/tile_occupant_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "platform/render/sprite_library.h"

namespace plat {
class HorizontalLayoutGroup;
}

namespace Harrowdel {

// What the dialog shows of one examined occupant.
// TODO(level): the examined occupant becomes the grid's ITileOccupantView, whose copy the dialog shows enlarged and
// whose statuses, skill countdown and single-heart damage it reads.
struct OccupantInfoSubject {
    plat::Ref<TileOccupantSettings> settings;
    // The record set on the placed view.
    OccupantInfoSettings overrideInfo;
    // The grid object's name, which forms the text keys.
    std::string name;
    int health = 0;
    int armor = 0;
};

// Finding the texts by key: override record first, then the occupant's own record, then the formed key.
class OccupantInfoTexts {
  public:
    static constexpr const char* OCCUPANT_PREFIX = "Occupant";
    static constexpr const char* RECIPE_DESC_POSTFIX = "Recipe";
    static constexpr const char* RECIPE_NAME_POSTFIX = "RecipeName";
    static constexpr const char* SPECIAL_POSTFIX = "Special";
    static constexpr const char* FLAVOR_POSTFIX = "Flavor";

    OccupantInfoTexts(kestrel::ILangBase& lang, const OccupantInfoSettings& base, const OccupantInfoSettings& override,
                      std::string name)
        : lang_(lang), base_(base), override_(override), name_(std::move(name)) {}

    // The first key that is not empty.
    static std::optional<std::string> PickKey(const std::vector<std::string>& keys);

    std::optional<std::string> GetOccupantName();
    std::optional<std::string> GetRecipeDescription();
    std::optional<std::string> GetRecipeName();
    std::optional<std::string> GetSpecialText();
    // The main text, then the override record's additional texts, or else the occupant's own.
    std::optional<std::string> GetFlavorText();
    // Replaces the skill's own name when a key is given and present.
    std::optional<std::string> GetSkillName();

  private:
    std::optional<std::string> Lookup(const std::vector<std::string>& keys);
    std::string Formed(const char* postfix);

    kestrel::ILangBase& lang_;
    const OccupantInfoSettings& base_;
    const OccupantInfoSettings& override_;
    std::string name_;
};

class IOccupantInfoDialog : public virtual IDirectOpenDialog<OccupantInfoSubject> {
  public:
    // Run by the opener before opening, when set; the dialog opens once its promise resolves.
    virtual std::function<plat::Ref<plat::Promise<>>()>& BeforeOpen() = 0;
};

class OccupantInfoDialog : public DirectOpenDialog<OccupantInfoSubject>, public IOccupantInfoDialog {
  public:
    static constexpr plat::Color DEFAULT_TITLE_COLOR_SETTING{1.0f, 1.0f, 1.0f, 1.0f};

    plat::Ref<plat::Text> titleLabel;
    std::vector<plat::Ref<plat::RectTransform>> visualRoots;
    std::vector<plat::Ref<plat::RectTransform>> statRoots;
    plat::Ref<plat::RectTransform> attackStatRoot;
    plat::Ref<plat::RectTransform> healthStatRoot;
    plat::Ref<plat::Text> attack;
    plat::Color attackModColor{0.533f, 0.749f, 0.361f, 1.0f};
    plat::Ref<plat::Image> attackIcon;
    plat::render::SpriteRef meleeAttackSprite;
    plat::render::SpriteRef rangedAttackSprite;
    plat::Ref<plat::Image> healthIcon;
    plat::Ref<plat::Text> health;
    plat::Ref<plat::GameObject> armorSpacer;
    plat::Ref<plat::Image> armorIcon;
    plat::Ref<plat::Text> armor;
    std::vector<plat::Ref<plat::RectTransform>> statusRoots;
    std::vector<plat::Ref<plat::RectTransform>> skillRoots;
    std::vector<plat::Ref<plat::RectTransform>> recipeRoots;
    std::vector<plat::Ref<plat::Image>> recipeIcons;
    plat::Ref<plat::Text> recipeDescription;
    plat::Ref<plat::Text> recipeName;
    std::vector<plat::Ref<plat::RectTransform>> specialRoots;
    plat::Ref<plat::Text> specialText;
    std::vector<plat::Ref<plat::RectTransform>> flavorRoots;
    plat::Ref<plat::Text> flavorText;

    std::function<plat::Ref<plat::Promise<>>()>& BeforeOpen() override { return beforeOpen_; }
    const OccupantInfoSubject& Occupant() const { return occupant_; }

    // Fills every section from the examined occupant.
    void Refresh();
    static void Activate(bool flag, const std::vector<plat::Ref<plat::RectTransform>>& roots);
    // "C", or "C (B + d)" with the modifier coloured, for a base strength B of at least 1.
    static std::string AttackText(int base, int current, plat::Color modColor);

  protected:
    void DoDirectOpen(OccupantInfoSubject examined) override;

  private:
    void RefreshStats();
    void RefreshRecipe(OccupantInfoTexts& texts);
    static void SetSection(const std::optional<std::string>& text, const plat::Ref<plat::Text>& label,
                           const std::vector<plat::Ref<plat::RectTransform>>& roots);

    OccupantInfoSubject occupant_;
    std::function<plat::Ref<plat::Promise<>>()> beforeOpen_;
};

class OccupantInfoDialogMediator : public DialogMediator<OccupantInfoDialog> {
  public:
    // TODO(level): the battle rules give the attack with and without statuses, the force multiplier and start health.
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void OnBackButtonPressed() override { Close(); }
};

class OccupantInfoDialogProxy : public DialogProxyOf<OccupantInfoDialog, OccupantInfoSubject>,
                                public IOccupantInfoDialog {
  public:
    std::function<plat::Ref<plat::Promise<>>()>& BeforeOpen() override { return beforeOpen_; }

  private:
    std::function<plat::Ref<plat::Promise<>>()> beforeOpen_;
};

}  // namespace Harrowdel
