// The dialog that a long press on an occupant of the grid opens: a live copy of the occupant, enlarged, with its name,
// its attack, health and armor, its buffs, its skill, its recipe, a special and a flavor text, each section shown only
// when the occupant has something for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <utility>

#include <glm/vec3.hpp>

#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/data/board_records.h"
#include "game/data/tile_occupant_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/level_views_fwd.h"
#include "game/level/core/occupant_info.h"
#include "platform/render/sprite_library.h"

namespace plat {
class HorizontalLayoutGroup;
}

namespace Harrowdel {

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

class OccupantInfoDialog : public DirectOpenDialog<plat::Ref<ITileOccupantView>>, public IOccupantInfoDialog {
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
    plat::Ref<plat::Text> statusCounter;
    plat::Ref<plat::Text> statusText;
    std::vector<plat::Ref<plat::RectTransform>> skillRoots;
    plat::Ref<plat::Text> skillCounter;
    plat::Ref<plat::Text> skillName;
    plat::Ref<plat::Text> skillDescription;
    std::vector<plat::Ref<plat::RectTransform>> recipeRoots;
    std::vector<plat::Ref<plat::Image>> recipeIcons;
    plat::Ref<plat::Text> recipeDescription;
    plat::Ref<plat::Text> recipeName;
    std::vector<plat::Ref<plat::RectTransform>> specialRoots;
    plat::Ref<plat::Text> specialText;
    std::vector<plat::Ref<plat::RectTransform>> flavorRoots;
    plat::Ref<plat::Text> flavorText;

    std::function<plat::Ref<plat::Promise<>>()>& BeforeOpen() override { return beforeOpen_; }
    // The copy shown now; none while the dialog is closed.
    const plat::Ref<ITileOccupantView>& Occupant() const { return occupant_; }
    // The examined occupant on the grid, kept after closing.
    const plat::Ref<ITileOccupantView>& OriginalOccupant() const { return originalOccupant_; }
    // The examined occupant was stunned when the dialog opened.
    bool Stunned() const { return stunned_; }
    const IMonsterSkill::InfoParameters& SkillParams() const { return skillParams_; }
    std::size_t CopyCount() const { return clones_.size(); }

    // Fills every section from the examined occupant and its copy.
    void Refresh(const plat::Ref<IBattleRules>& battleRules);
    // Shows the copy in the visual root for its height, on the dialog's top layer.
    void MoveOccupantToDialog();
    // Gives the copy back its size, runs onComplete, and puts the copy away until the next examination.
    void ReturnOccupantToGrid(const std::function<void()>& onComplete);
    static void Activate(bool flag, const std::vector<plat::Ref<plat::RectTransform>>& roots);
    // "C", or "C (B + d)" with the modifier coloured, for a base strength B of at least 1.
    static std::string AttackText(int base, int current, plat::Color modColor);
    // Health or armor in hearts: the points left over the full bar, both divided by one heart's damage. A heart
    // partly lost still counts, so that a living monster never shows none left.
    static std::string HeartsText(kestrel::ILangBase& lang, int current, int max, int heart);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void DoDirectOpen(plat::Ref<ITileOccupantView> examined) override;

  private:
    void AddOccupantItems(plat::render::DrawList& list);
    plat::Ref<ITileOccupantView> MakeCopy(const plat::Ref<ITileOccupantView>& examined);
    void RefreshStatus();
    void RefreshStats(const plat::Ref<IBattleRules>& battleRules);
    void RefreshSkill(OccupantInfoTexts& texts);
    void RefreshRecipe(OccupantInfoTexts& texts);
    static void SetSection(const std::optional<std::string>& text, const plat::Ref<plat::Text>& label,
                           const std::vector<plat::Ref<plat::RectTransform>>& roots);

    int overlayMask_ = -1;
    bool drawing_ = false;
    IMonsterSkill::InfoParameters skillParams_;
    plat::Ref<ITileOccupantView> originalOccupant_;
    glm::vec3 originalScale_{1.0f};
    // One copy for each occupant examined so far, reused on the next examination.
    std::vector<std::pair<plat::Ref<ITileOccupantView>, plat::Ref<ITileOccupantView>>> clones_;
    bool stunned_ = false;
    plat::Ref<ITileOccupantView> occupant_;
    std::function<plat::Ref<plat::Promise<>>()> beforeOpen_;
};

class OccupantInfoDialogMediator : public DialogMediator<OccupantInfoDialog> {
  public:
    // Give the attack with and without statuses, the force multiplier and the player's start health.
    plat::InjectOptional<IBattleRules> BattleRules;

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void DoClose() override;
    void OnBackButtonPressed() override { Close(); }
};

class OccupantInfoDialogProxy : public DialogProxyOf<OccupantInfoDialog, plat::Ref<ITileOccupantView>>,
                                public IOccupantInfoDialog {
  public:
    std::function<plat::Ref<plat::Promise<>>()>& BeforeOpen() override { return beforeOpen_; }

  private:
    std::function<plat::Ref<plat::Promise<>>()> beforeOpen_;
};

}  // namespace Harrowdel
