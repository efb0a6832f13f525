// The view of one grid occupant, which also holds the occupant's whole in-level state (see ITileOccupantView), and
// the plain item and obstacle views built on it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/view_mediator.h"
#include "game/data/level_meta.h"
#include "game/data/tile_occupant_settings.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/recipe_display.h"
#include "game/level/views/occupant_mover.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// Joins the unchanging settings, the values set on the template and the state that changes during
// a level behind one interface. Getters answer from the settings unless this occupant holds its
// own value, as it can for loot, replaceability and effects. Subclasses change behaviour through
// the virtual methods, health and armor among them, since the defaults here describe an occupant
// with neither.
class TileOccupantView : public HasRecipe, public virtual ITileOccupantView {
  public:
    // The object under which destroyed occupants are parked.
    plat::InjectOptional<plat::GameObject> Graveyard{"~Graveyard"};
    // Optional: without level data, falling occupants can be stunned as their settings allow.
    plat::InjectOptional<LevelMeta> Meta;
    // Read when the mover is first built; a clock injected after that does not reach it.
    plat::InjectOptional<kestrel::engine::ITime> Time;

    // Template values.
    OccupantEffectsHandle overrideEffects;
    // Where effects are to be shown; when empty, Effectee answers with the occupant's own object.
    plat::Ref<plat::GameObject> effectee;
    // Unset means that OverrideInfoSettings returns null, so callers can tell "no override" from
    // an override with default values.
    std::optional<OccupantInfoSettings> overrideInfoSettings;

    // Stored apart from the current location: SetLocation does not change it, and setting it does
    // not move the occupant.
    kestrel::geom::Coordinate initialLocation;
    bool dead = false;
    // Set it before Start to keep a countdown given by hand; Start clears it.
    bool skipAutomaticCountdownInit = false;
    bool recipeBlocked = false;
    // Written by the stun methods together with the OnStun report; setting it directly leaves the
    // look unchanged.
    bool stunned = false;
    // False until someone sets it, so stuns limited to visible occupants, those on landing
    // included, do nothing before then.
    bool visibleOnGrid = false;
    // Checked by CanBeStunned, and so by Stun, but not by ForceStun.
    bool immuneToStun = false;
    bool regenerate = false;

    // Must come before the getters below that read the settings directly. Loot and effects already
    // cached are not refreshed by a later call.
    void SetSettings(plat::Ref<ITileOccupantSettings> settings) override { settings_ = std::move(settings); }

    OccupantStateEvent& OccupantStateChange() override { return stateChange_; }
    plat::Ref<ITileOccupantSettings> Settings() const override { return settings_; }
    // The pointer leads into this view's own field, so it is valid only while the view lives and
    // the override stays set.
    const OccupantInfoSettings* OverrideInfoSettings() const override {
        return overrideInfoSettings ? &*overrideInfoSettings : nullptr;
    }
    plat::Ref<IOccupantFrame> OccupantFrame() override;
    bool HasSubTargets() const override { return false; }
    IOccupantMover& Mover() override;
    plat::Ref<IOccupantInfoContainer> InfoContainer() override;

    OccupantState State() const override { return state_; }
    void SetState(OccupantState state) override;
    kestrel::geom::Coordinate InitialLocation() const override { return initialLocation; }
    void SetInitialLocation(kestrel::geom::Coordinate location) override { initialLocation = location; }
    glm::vec2 LocalPosition() const override;
    void SetLocalPosition(glm::vec2 position) override;
    // The tile given to SetLocation, the one with the smallest x and y of the footprint. For the
    // bottom tile use Lowest.
    kestrel::geom::Coordinate Location() const override { return occupying_; }
    void SetLocation(kestrel::geom::Coordinate location) override;
    kestrel::geom::Coordinate Lowest() const override;
    int Width() override;
    int Height() override;

    // Health and armor are fixed at zero here and their setters do nothing; an occupant that can
    // be worn down has to override both getters and setters.
    int Health() override { return 0; }
    void SetHealth(int) override {}
    // Built from the virtual getters, so a subclass with health 3 and armor 2 reports 5 without
    // overriding this.
    int FullHealth() override { return Health() + Armor(); }
    int SingleHeartDamage() override;
    int Armor() override { return 0; }
    void SetArmor(int) override {}
    bool Dead() const override { return dead; }
    void SetDead(bool value) override { dead = value; }

    bool Collectable() const override { return false; }
    std::string CollectableIcon() const override { return {}; }
    std::string CollectableImage() const override { return {}; }
    // Plain occupants and obstacles stay; ItemView decides by recipe and silence.
    bool DestroyOnGroundZero() override { return false; }
    int TurnStartDistance() const override { return turnStartDistance_; }
    void SetTurnStartDistance(int distance) override { turnStartDistance_ = distance; }

    bool HasSkillCounter() override;
    int SkillCountDown() override;
    void SetSkillCountDown(int countDown) override;
    bool SkipAutomaticCountdownInit() const override { return skipAutomaticCountdownInit; }
    void SetSkipAutomaticCountdownInit(bool skip) override { skipAutomaticCountdownInit = skip; }
    bool RecipeBlocked() const override { return recipeBlocked; }
    void SetRecipeBlocked(bool blocked) override { recipeBlocked = blocked; }
    plat::Ref<IRecipeExecutor> ActiveRecipe() const override { return activeRecipe_; }
    void SetActiveRecipe(plat::Ref<IRecipeExecutor> recipe) override { activeRecipe_ = std::move(recipe); }
    plat::Ref<IAttackModifier> AttackModifier() const override { return attackModifier_; }
    // Also decides silence: Silenced looks at this modifier each time, so replacing or clearing it
    // ends a silence at once.
    void SetAttackModifier(plat::Ref<IAttackModifier> modifier) override { attackModifier_ = std::move(modifier); }

    // Derived from the state on every call, as is Attached, so there is no separate flag to keep
    // in step.
    bool Stationary() const override { return OccupantStateExtensions::IsStationary(state_); }
    bool Silenced() const override;
    bool Stunned() const override { return stunned; }
    const std::optional<OccupantReplaceGroup>& TransformTo() const override { return transformTo_; }
    void SetTransformTo(std::optional<OccupantReplaceGroup> group) override { transformTo_ = std::move(group); }
    plat::Ref<plat::Object> ExtraData() const override { return extraData_; }
    void SetExtraData(plat::Ref<plat::Object> data) override { extraData_ = std::move(data); }
    plat::Ref<plat::GameObject> Effectee() override;
    bool VisibleOnGrid() const override { return visibleOnGrid; }
    void SetVisibleOnGrid(bool visible) override { visibleOnGrid = visible; }
    plat::Ref<plat::GameObject> BodyParts() override;
    bool ImmuneToStun() const override { return immuneToStun; }
    void SetImmuneToStun(bool immune) override { immuneToStun = immune; }
    plat::Ref<IDamageContext> DeathContext() const override { return deathContext_; }
    void SetDeathContext(plat::Ref<IDamageContext> context) override { deathContext_ = std::move(context); }
    bool Regenerate() const override { return regenerate; }
    void SetRegenerate(bool value) override { regenerate = value; }
    // Once called, this overrules the settings for the rest of the occupant's life, as nothing
    // here unsets it.
    void SetReplaceable(bool replaceable) override { replaceableOverride_ = replaceable; }
    bool Attached() const override { return OccupantStateExtensions::IsAttached(state_); }

    void GetAllLocation(std::vector<kestrel::geom::Coordinate>& result) const override;
    void GetTargetLocations(kestrel::geom::Coordinate target,
                            std::vector<kestrel::geom::Coordinate>& result) const override;
    // The hook for occupants that change incoming damage; by default the initial damage passes
    // unchanged, whatever the target tile and payload.
    int GetTotalDamage(int initialDamage, kestrel::geom::Coordinate target,
                       const plat::Ref<plat::Object>& extraPayload) override {
        return initialDamage;
    }
    void InitPosition(glm::vec2 tileSize) override;
    // Goes through SetState, so listeners are told only if the state really changes.
    void SetStateIf(OccupantState isCurrent, OccupantState changeTo) override;
    plat::Ref<plat::Promise<>> Inflict(int totalDamage) override;
    void DamageInflicted(kestrel::geom::Coordinate, const plat::Ref<ITileView>&, int,
                         const plat::Ref<plat::Object>&) override {}
    void DestroyView() override;
    void ForceStun(bool visibleOnly) override;
    void Stun(StunCause cause, bool visibleOnly) override;
    void RemoveStun() override;
    void Play(OccupantAnimation animation) override;
    void ClearLoot() override;
    void SetLoot(const std::vector<HasLoot>& loot) override;
    void Examined(bool examine) override;
    // The last value passed to Examined; only turning it on plays an animation.
    bool IsExamined() const { return examined_; }

    // ITileOccupantSettings, answered from the settings.
    OccupantType GetOccupantType() const override { return settings_->GetOccupantType(); }
    // The forwards that do not test settings_ need SetSettings to have run, and they may not be
    // used after OnDestroy, which drops the settings.
    plat::Ref<TileOccupantSettings> CreateSettings() override { return settings_->CreateSettings(); }
    const OccupantHandle& Prefab() const override { return settings_->Prefab(); }
    plat::Ref<CascadeRule> CascadeRules() const override { return settings_->CascadeRules(); }
    kestrel::io::AssetPtr<kestrel::io::PrefabAsset> FramePrefab() const override { return settings_->FramePrefab(); }
    plat::Color FrameColor() const override { return settings_->FrameColor(); }
    // Null without settings, since Start and the stun steps ask for the skill and cope with having
    // none.
    plat::Ref<MonsterSkill> Skill() const override { return settings_ ? settings_->Skill() : nullptr; }
    const OccupantEffectsHandle& EffectsHandle() const override { return settings_->EffectsHandle(); }
    const OccupantFrameHandle& FrameHandle() const override { return settings_->FrameHandle(); }
    const MonsterSkillHandle& SkillHandle() const override { return settings_->SkillHandle(); }
    const RecipeHandle& GetRecipeHandle() const override { return settings_->GetRecipeHandle(); }
    plat::Ref<OccupantEffects> Effects() const override;
    plat::Ref<Recipe> GetRecipe() const override { return settings_ ? settings_->GetRecipe() : nullptr; }
    // The as_const picks the const overload above. A plain GetRecipe() in this non-const method
    // would pick this same method again and recurse without end.
    plat::Ref<IRecipe> GetRecipe() override { return std::as_const(*this).GetRecipe(); }
    const std::vector<FaceType>& DefaultIngredients() const override { return settings_->DefaultIngredients(); }
    std::vector<HasLoot> Loots() const override;
    bool Replaceable() const override;
    bool ReplaceOnlyOnRecipeMatch() const override { return settings_->ReplaceOnlyOnRecipeMatch(); }
    const OccupantReplaceGroup* ExplicitReplace() const override { return settings_->ExplicitReplace(); }
    bool RandomizeReplacePosition() const override { return settings_->RandomizeReplacePosition(); }
    bool ForceLoot() const override { return settings_->ForceLoot(); }
    const std::string& Identity() const override { return settings_->Identity(); }
    const std::string& ShortId() const override { return settings_->ShortId(); }
    // Always the settings' values; a template override is not mixed in and has to be asked for
    // through OverrideInfoSettings.
    const OccupantInfoSettings& InfoSettings() const override { return settings_->InfoSettings(); }
    bool CanBeStunned(StunCause cause) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

  protected:
    void Start() override;
    void OnDestroy() override;
    // Shows or hides the stunned look; a refused stun reports false.
    virtual void OnStun(bool stunned, StunCause cause) {}
    // Protected so that subclasses can read it directly; Examined writes it.
    bool examined_ = false;

  private:
    // Assumes that visibility and permission have been checked already.
    void StunSteps(StunCause cause);

    OccupantStateEvent stateChange_;
    plat::Ref<ITileOccupantSettings> settings_;
    plat::Ref<IOccupantFrame> createdFrame_;
    // Separates "not searched yet" from "searched and found none", which a null createdFrame_
    // alone could not do.
    bool frameLooked_ = false;
    // Created by Mover() on first use, so it may be null; go through that method instead of the
    // field.
    std::unique_ptr<OccupantMover> mover_;
    // A new occupant starts as Stopped, so setting Stopped on it sends no event and brings no
    // landing stun; it has to enter another state first.
    OccupantState state_ = OccupantState::Stopped;
    kestrel::geom::Coordinate occupying_{0, 0};
    // The footprint as of the last SetLocation. It does not follow a later change of the frame's
    // size until the location is set again.
    std::vector<kestrel::geom::Coordinate> allLocation_;
    int turnStartDistance_ = 0;
    plat::Ref<IRecipeExecutor> activeRecipe_;
    plat::Ref<IAttackModifier> attackModifier_;
    plat::Ref<IDamageContext> deathContext_;
    plat::Ref<plat::Object> extraData_;
    std::optional<OccupantReplaceGroup> transformTo_;
    // Unset means "ask the settings", while an empty list means "no loot". It is mutable because
    // the const Loots fills it on first use.
    mutable std::optional<std::vector<HasLoot>> lootList_;
    std::optional<bool> replaceableOverride_;
    // Mutable for the same reason: the const Effects fills it in.
    mutable plat::Ref<OccupantEffects> effectiveEffects_;
};

// An item can be collected exactly when it has an icon name, so the icon is both picture and
// switch. The image name plays no part in that decision.
class ItemView : public TileOccupantView, public virtual IItemView {
  public:
    std::string collectableIcon;
    std::string collectableImage;

    plat::Ref<IItemEffects> ItemEffects() override;
    bool Collectable() const override { return !collectableIcon.empty(); }
    std::string CollectableIcon() const override { return collectableIcon; }
    std::string CollectableImage() const override { return collectableImage; }
    bool Indestructible() const;
    bool CheckLevelEnd() const;
    bool DestroyOnGroundZero() override;
};

// Adds nothing but its type, which lets obstacles be told apart and have a mediator of their own.
class ObstacleView : public TileOccupantView, public virtual IObstacleView {};

// Stuns an occupant that lands after a fall or a spawn, when it is in sight.
template <class V>
class TileOccupantMediator : public ViewMediator<V> {
  public:
    void OnRegister() override {
        // The base class registers first, then the listener is added; view needs this-> because it
        // belongs to a base that depends on V.
        ViewMediator<V>::OnRegister();
        this->view->OccupantStateChange().AddListener(this, &TileOccupantMediator::OnStateChange);
    }

  protected:
    void OnStateChange(plat::Ref<ITileOccupantView> occupant, OccupantState previous, OccupantState next) {
        // Moving to Stopped asks for a stun, but Hurting to Stopped does not, as recovering from a
        // hit is no landing. The true limits it to occupants visible on the grid, and CanBeStunned
        // may still refuse.
        if (next == OccupantState::Stopped && previous != OccupantState::Hurting)
            this->view->Stun(StunCause::Cascade, true);
    }
};

// Binds the shared landing rule to the concrete view type, as the obstacle mediator does for its
// own.
class ItemMediator : public TileOccupantMediator<ItemView> {};
class ObstacleMediator : public TileOccupantMediator<ObstacleView> {};

}  // namespace Harrowdel
