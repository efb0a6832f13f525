// The view of one occupant on the level grid. It is also the only holder of the occupant's in-level state: anchor,
// covered tiles, state, stun, death, countdown, recipe, attack modifier, loot and replacement. The battle logic reads
// and writes that state through ITileOccupantView and nothing else.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/engine/component.h"
#include "framework/util/coordinate.h"
#include "game/data/level_values.h"
#include "game/data/tile_occupant_settings.h"
#include "game/level/core/level_views_fwd.h"
#include "game/level/core/recipe_display.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IOccupantFrame;
class IOccupantInfoContainer;
class IOccupantMover;
class ITileView;
class IRecipeExecutor;
class IAttackModifier;
class IDamageContext;

enum class OccupantState : int {
    Dying = 0,
    Moving = 1,
    TileReached = 2,
    Stopped = 3,
    Looting = 4,  // named for completeness; nothing enters it
    Detached = 5,
    Hurting = 6,
    Emerging = 7,
};

struct OccupantStateExtensions {
    // Standing on its tiles: stopped, or playing a hurt or spawn effect in place.
    static constexpr bool IsStationary(OccupantState state) {
        return state == OccupantState::Stopped || state == OccupantState::Hurting || state == OccupantState::Emerging;
    }
    static constexpr bool IsAttached(OccupantState state) {
        return state != OccupantState::Detached && state != OccupantState::Dying;
    }
};

// Animator triggers of an occupant; the trigger's name is the enumerator's name.
enum class OccupantAnimation { HitGround = 0, AttackPose = 1, Strike = 2, Skill = 3, Idle = 4, Death = 5, Stunned = 6 };

// The state-change event of an occupant: (view, previous, new).
//
// A listener is its owner plus its method (or lambda), so adding the same one twice keeps one. A dispatch calls the
// listeners that were registered when it began, in registration order, including one removed meanwhile; a listener
// added during a dispatch first hears the next change. A listener may change the state again: that change is
// dispatched at once, nested, and the outer dispatch carries on with its own pair of states.
class OccupantStateEvent {
  public:
    using Listener = plat::Callback<plat::Ref<ITileOccupantView>, OccupantState, OccupantState>;

    template <class O, class M>
    void AddListener(O* owner, M&& method) {
        Add(Listener(owner, std::forward<M>(method)));
    }
    template <class O, class M>
    void RemoveListener(O* owner, const M& method) {
        Remove(plat::detail::MakeKey(owner, method));
    }
    template <class O, class M>
    bool HasListener(O* owner, const M& method) const {
        return Contains(plat::detail::MakeKey(owner, method));
    }
    std::size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }
    void Clear() { listeners_.reset(); }
    void Dispatch(const plat::Ref<ITileOccupantView>& view, OccupantState from, OccupantState to) const;

  private:
    using List = std::vector<Listener>;
    void Add(Listener listener);
    void Remove(const plat::CallbackKey& key);
    bool Contains(const plat::CallbackKey& key) const;

    // Copied on write, so that a running dispatch keeps walking the list it started with.
    std::shared_ptr<const List> listeners_;
};

class ITileOccupantView : public virtual IHasRecipe, public virtual ITileOccupantSettings {
  public:
    // The recipe as the recipe icons know it, and as the settings name it.
    using IHasRecipe::GetRecipe;
    using ITileOccupantSettings::GetRecipe;

    virtual OccupantStateEvent& OccupantStateChange() = 0;

    virtual plat::Ref<ITileOccupantSettings> Settings() const = 0;
    // Written by the occupant creator, and by the info dialog on its display copy.
    virtual void SetSettings(plat::Ref<ITileOccupantSettings> settings) = 0;
    virtual const OccupantInfoSettings* OverrideInfoSettings() const = 0;
    // The first frame under the occupant, found once and kept; test it for destruction before use.
    virtual plat::Ref<IOccupantFrame> OccupantFrame() = 0;
    virtual bool HasSubTargets() const = 0;
    virtual IOccupantMover& Mover() = 0;
    virtual plat::Ref<IOccupantInfoContainer> InfoContainer() = 0;

    virtual OccupantState State() const = 0;
    virtual void SetState(OccupantState state) = 0;
    virtual kestrel::geom::Coordinate InitialLocation() const = 0;
    virtual void SetInitialLocation(kestrel::geom::Coordinate location) = 0;
    virtual glm::vec2 LocalPosition() const = 0;
    virtual void SetLocalPosition(glm::vec2 position) = 0;
    virtual kestrel::geom::Coordinate Location() const = 0;
    virtual void SetLocation(kestrel::geom::Coordinate location) = 0;
    virtual kestrel::geom::Coordinate Lowest() const = 0;
    virtual int Width() = 0;
    virtual int Height() = 0;

    virtual int Health() = 0;
    virtual void SetHealth(int health) = 0;
    virtual int FullHealth() = 0;
    virtual int SingleHeartDamage() = 0;
    virtual int Armor() = 0;
    virtual void SetArmor(int armor) = 0;
    virtual bool Dead() const = 0;
    virtual void SetDead(bool dead) = 0;

    virtual bool Collectable() const = 0;
    virtual std::string CollectableIcon() const = 0;
    virtual std::string CollectableImage() const = 0;
    virtual bool DestroyOnGroundZero() = 0;
    virtual int TurnStartDistance() const = 0;
    virtual void SetTurnStartDistance(int distance) = 0;

    virtual bool HasSkillCounter() = 0;
    virtual int SkillCountDown() = 0;
    virtual void SetSkillCountDown(int countDown) = 0;
    virtual bool SkipAutomaticCountdownInit() const = 0;
    virtual void SetSkipAutomaticCountdownInit(bool skip) = 0;
    virtual bool RecipeBlocked() const = 0;
    virtual void SetRecipeBlocked(bool blocked) = 0;
    virtual plat::Ref<IRecipeExecutor> ActiveRecipe() const = 0;
    virtual void SetActiveRecipe(plat::Ref<IRecipeExecutor> recipe) = 0;
    virtual plat::Ref<IAttackModifier> AttackModifier() const = 0;
    virtual void SetAttackModifier(plat::Ref<IAttackModifier> modifier) = 0;

    virtual bool Stationary() const = 0;
    virtual bool Silenced() const = 0;
    virtual bool Stunned() const = 0;
    virtual const std::optional<OccupantReplaceGroup>& TransformTo() const = 0;
    virtual void SetTransformTo(std::optional<OccupantReplaceGroup> group) = 0;
    // Data a skill attaches to the occupant and reads back (hex revert, polymorph).
    virtual plat::Ref<plat::Object> ExtraData() const = 0;
    virtual void SetExtraData(plat::Ref<plat::Object> data) = 0;
    virtual plat::Ref<plat::GameObject> Effectee() = 0;
    virtual bool VisibleOnGrid() const = 0;
    virtual void SetVisibleOnGrid(bool visible) = 0;
    virtual plat::Ref<plat::GameObject> BodyParts() = 0;
    virtual bool ImmuneToStun() const = 0;
    virtual void SetImmuneToStun(bool immune) = 0;
    virtual plat::Ref<IDamageContext> DeathContext() const = 0;
    virtual void SetDeathContext(plat::Ref<IDamageContext> context) = 0;
    virtual bool Regenerate() const = 0;
    virtual void SetRegenerate(bool regenerate) = 0;
    virtual void SetReplaceable(bool replaceable) = 0;
    virtual bool Attached() const = 0;

    // Empties result, then adds every covered coordinate, column by column from the anchor.
    virtual void GetAllLocation(std::vector<kestrel::geom::Coordinate>& result) const = 0;
    virtual void GetTargetLocations(kestrel::geom::Coordinate target,
                                    std::vector<kestrel::geom::Coordinate>& result) const = 0;
    bool Is(OccupantState state) const { return State() == state; }
    bool Is(OccupantState a, OccupantState b) const { return State() == a || State() == b; }
    bool Is(OccupantState a, OccupantState b, OccupantState c) const {
        return State() == a || State() == b || State() == c;
    }
    bool Is(std::span<const OccupantState> states) const {
        for (OccupantState state : states)
            if (State() == state) return true;
        return false;
    }
    bool Is(std::initializer_list<OccupantState> states) const {
        return Is(std::span<const OccupantState>(states.begin(), states.size()));
    }
    virtual int GetTotalDamage(int initialDamage, kestrel::geom::Coordinate target,
                               const plat::Ref<plat::Object>& extraPayload) = 0;
    // Centres the occupant over its tiles under its anchor tile.
    virtual void InitPosition(glm::vec2 tileSize) = 0;
    virtual void SetStateIf(OccupantState isCurrent, OccupantState changeTo) = 0;
    // Shows the damage on the frame; settles once shown.
    virtual plat::Ref<plat::Promise<>> Inflict(int totalDamage) = 0;
    virtual void DamageInflicted(kestrel::geom::Coordinate target, const plat::Ref<ITileView>& targetTile,
                                 int totalDamage, const plat::Ref<plat::Object>& extraPayload) = 0;
    // Parks the view under the graveyard, inactive; it stays readable until the level scene ends.
    virtual void DestroyView() = 0;
    virtual void ForceStun(bool visibleOnly) = 0;
    virtual void Stun(StunCause cause, bool visibleOnly) = 0;
    virtual void RemoveStun() = 0;
    virtual void Play(OccupantAnimation animation) = 0;
    virtual void ClearLoot() = 0;
    virtual void SetLoot(const std::vector<HasLoot>& loot) = 0;
    virtual void Examined(bool examine) = 0;

    // The settings as a settings interface S; throws std::bad_cast when they are not one.
    template <class S>
    plat::Ref<S> GetSettings() const {
        plat::Ref<S> typed = plat::Cast<S>(Settings());
        if (!typed && Settings()) throw std::bad_cast();
        return typed;
    }
};

class IItemView : public virtual ITileOccupantView {
  public:
    // The occupant's effects as item effects, or none.
    virtual plat::Ref<IItemEffects> ItemEffects() = 0;
};

class IObstacleView : public virtual ITileOccupantView {};

}  // namespace Harrowdel
