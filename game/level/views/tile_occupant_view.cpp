/*
 * Keeps one occupant's grid place, state, stun, loot and effects, and passes damage and skill
 * countdowns on to the frame found among its children. State changes run through SetState, which
 * tells the listeners; the mediators in the header answer a stop by calling Stun. SetLocation
 * takes the footprint from the frame, caches the covered tiles and refreshes the mover. Frame,
 * mover, loot and merged effects are obtained on first use and then kept, so settings must be set,
 * and override effects loaded, before the getters that cache from them run.
 */
#include "game/level/views/tile_occupant_view.h"

#include <array>
#include <optional>

#include "framework/core/delayed_animation.h"
#include "game/level/core/healer.h"
#include "platform/animation/animator.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

PLAT_ENUM(OccupantState, Dying, Moving, TileReached, Stopped, Looting, Detached, Hurting, Emerging);
// TriggerHash uses these values as array indices, so a new or moved entry needs the same change in
// its name table and in both array sizes.
PLAT_ENUM(OccupantAnimation, HitGround, AttackPose, Strike, Skill, Idle, Death, Stunned);
PLAT_REGISTER(TileOccupantView, HasRecipe, overrideEffects, effectee, overrideInfoSettings);
PLAT_REGISTER(ItemView, TileOccupantView, collectableIcon, collectableImage);
PLAT_REGISTER(ObstacleView, TileOccupantView);

namespace {

// Trigger hashes, computed once per animation for all occupants.
int TriggerHash(OccupantAnimation animation) {
    // The order must match OccupantAnimation: Strike is the third entry, so its value 2 picks
    // names[2], "Strike".
    static constexpr std::array<const char*, 7> names{"HitGround", "AttackPose", "Strike", "Skill",
                                                      "Idle",      "Death",      "Stunned"};
    static std::array<std::optional<int>, 7> cache;
    auto index = static_cast<std::size_t>(animation);
    auto& slot = cache[index];
    // An empty optional marks a hash not yet computed, so no hash value has to be reserved to mean
    // "missing".
    if (!slot) slot = plat::Animator::StringToHash(names[index]);
    return *slot;
}

}  // namespace

// Setting the current state again is silent: listeners hear real changes only.
void TileOccupantView::SetState(OccupantState state) {
    if (state == state_) return;
    OccupantState previous = state_;
    // Stored before the dispatch, so a listener that asks for State() already sees the new value;
    // the old one reaches it only as an argument.
    state_ = state;
    stateChange_.Dispatch(plat::Ref<ITileOccupantView>(this), previous, state);
}

// Lets a caller end a state without trampling a newer one: a change from Hurting to Stopped does
// nothing if the occupant is Dying by then.
void TileOccupantView::SetStateIf(OccupantState isCurrent, OccupantState changeTo) {
    if (state_ == isCurrent) SetState(changeTo);
}

// The mover is built on first use and keeps a reference to this view, which owns it, so the two
// share one lifetime.
IOccupantMover& TileOccupantView::Mover() {
    if (!mover_) {
        plat::Ref<kestrel::engine::ITime> clock = Time.Get();
        // Without an injected clock the mover runs on engine time.
        if (!clock) clock = plat::New<kestrel::engine::EngineTime>();
        mover_ = std::make_unique<OccupantMover>(clock, *this);
    }
    return *mover_;
}

// The search runs once. A miss is remembered as well, so the frame has to be among the children
// before the first call, which Width, Height or SetLocation may make.
plat::Ref<IOccupantFrame> TileOccupantView::OccupantFrame() {
    if (!frameLooked_) {
        frameLooked_ = true;
        // The search takes in inactive children, which is why a frame that is found gets switched
        // on next.
        createdFrame_ = GameObject().GetComponentInChildren<IOccupantFrame>(true);
        if (createdFrame_) createdFrame_->GameObject().SetActive(true);
    }
    return createdFrame_;
}

plat::Ref<IOccupantInfoContainer> TileOccupantView::InfoContainer() {
    auto frame = OccupantFrame();
    return frame.IsReadable() ? frame->InfoContainer() : nullptr;
}

glm::vec2 TileOccupantView::LocalPosition() const {
    glm::vec3 position = GameObject().Transform().LocalPosition();
    return {position.x, position.y};
}

void TileOccupantView::SetLocalPosition(glm::vec2 position) {
    GameObject().Transform().SetLocalPosition({position.x, position.y, 0.0f});
}

// Rebuilds the covered tiles from the given corner, column by column: a 2 by 2 occupant at (3, 5)
// covers (3, 5), (3, 6), (4, 5) and (4, 6).
void TileOccupantView::SetLocation(Coordinate location) {
    occupying_ = location;
    int width = Width();
    int height = Height();
    allLocation_.clear();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) allLocation_.push_back({location.x + x, location.y + y});
    // Comes last, so that the mover refreshes against the new location and tiles rather than the
    // old ones.
    Mover().Refresh();
}

// Grid y grows downwards, so the lowest tile has the largest y. On a tie the first tile found
// wins: for the tiles (3, 5) to (4, 6) of a 2 by 2 occupant the answer is (3, 6). Before any
// SetLocation it falls back to the stored location.
Coordinate TileOccupantView::Lowest() const {
    if (allLocation_.empty()) return occupying_;
    Coordinate lowest = allLocation_.front();
    for (Coordinate c : allLocation_)
        if (c.y > lowest.y) lowest = c;
    return lowest;
}

// Without a readable frame an occupant counts as one tile wide, so it still covers its own tile.
int TileOccupantView::Width() {
    auto frame = OccupantFrame();
    return frame.IsReadable() ? frame->Width() : 1;
}

int TileOccupantView::Height() {
    auto frame = OccupantFrame();
    return frame.IsReadable() ? frame->Height() : 1;
}

void TileOccupantView::GetAllLocation(std::vector<Coordinate>& result) const {
    result.assign(allLocation_.begin(), allLocation_.end());
}

// The target is ignored here: a hit anywhere on the occupant concerns all its tiles.
void TileOccupantView::GetTargetLocations(Coordinate, std::vector<Coordinate>& result) const {
    GetAllLocation(result);
}

void TileOccupantView::InitPosition(glm::vec2 tileSize) {
    GameObject().Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Shifts the view from the centre of its first tile to the centre of its footprint. For 2 by 2
    // tiles of size 1 that is (0.5, -0.5); y is negative because grid rows run downwards. A single
    // tile gives no shift.
    SetLocalPosition({tileSize.x * float(Width() - 1) * 0.5f, -tileSize.y * float(Height() - 1) * 0.5f});
}

int TileOccupantView::SingleHeartDamage() {
    auto frame = OccupantFrame();
    return frame.IsReadable() ? frame->SingleHeartDamage() : 0;
}

bool TileOccupantView::HasSkillCounter() {
    auto frame = OccupantFrame();
    return frame.IsReadable() && frame->Counter();
}

// Zero is also the answer when there is no frame or no counter; HasSkillCounter tells these cases
// apart from a finished countdown.
int TileOccupantView::SkillCountDown() {
    auto frame = OccupantFrame();
    if (!frame.IsReadable()) return 0;
    auto counter = frame->Counter();
    return counter.IsReadable() ? counter->CountDown() : 0;
}

void TileOccupantView::SetSkillCountDown(int countDown) {
    auto frame = OccupantFrame();
    if (!frame.IsReadable()) return;
    if (auto counter = frame->Counter(); counter.IsReadable()) counter->SetCountDown(countDown);
}

// With no frame to play the damage the promise is already resolved, so callers can chain on it
// either way.
plat::Ref<plat::Promise<>> TileOccupantView::Inflict(int totalDamage) {
    auto frame = OccupantFrame();
    if (frame.IsReadable()) return frame->Inflict(totalDamage);
    return plat::ResolvedPromise();
}

bool TileOccupantView::Silenced() const {
    // Exactly a silence: other modifiers, kinds of silence included, do not silence.
    IAttackModifier* modifier = attackModifier_.Peek();
    // The null test has to come first, since typeid on a dereferenced null polymorphic pointer
    // throws.
    return modifier && typeid(*modifier) == typeid(Silence);
}

plat::Ref<plat::GameObject> TileOccupantView::Effectee() {
    if (effectee) return effectee;
    return plat::Ref<plat::GameObject>(&GameObject());
}

plat::Ref<plat::GameObject> TileOccupantView::BodyParts() {
    return plat::Ref<plat::GameObject>(&GameObject());
}

// The level's switch blocks cascade stuns only, while immunity blocks every cause. An occupant
// without settings cannot be stunned.
bool TileOccupantView::CanBeStunned(StunCause cause) const {
    if (cause == StunCause::Cascade && Meta.Get() && Meta.Get()->DisableFallStun()) return false;
    if (immuneToStun) return false;
    return settings_ && settings_->CanBeStunned(cause);
}

// Shared by Stun and ForceStun once the decision is made. The skill counter is switched off only
// for an interruptable skill that is not silenced.
void TileOccupantView::StunSteps(StunCause cause) {
    plat::Ref<MonsterSkill> skill = Skill();
    if (skill && skill->Interruptable() && !Silenced()) {
        auto frame = OccupantFrame();
        if (frame.IsReadable())
            if (auto counter = frame->Counter(); counter.IsReadable()) counter->SetEnabled(false);
    }
    stunned = true;
    OnStun(true, cause);
}

void TileOccupantView::Stun(StunCause cause, bool visibleOnly) {
    if (visibleOnly && !visibleOnGrid) return;
    if (CanBeStunned(cause)) {
        // A refused stun reports false only if the occupant is not stunned already; otherwise the
        // report would take away the look of a stun still in force.
        StunSteps(cause);
    } else if (!stunned) {
        OnStun(false, cause);
    }
}

// Skips CanBeStunned, so immunity, the level's switch and the settings do not stop it; only
// visibility can.
void TileOccupantView::ForceStun(bool visibleOnly) {
    if (visibleOnly && !visibleOnGrid) return;
    StunSteps(StunCause::None);
}

void TileOccupantView::RemoveStun() {
    stunned = false;
    OnStun(false, StunCause::None);
}

void TileOccupantView::Play(OccupantAnimation animation) {
    int hash = TriggerHash(animation);
    // A delayed-animation component among the active children takes over the whole trigger;
    // otherwise every active animator below the object gets it.
    if (auto delayed = GameObject().GetComponentInChildren<kestrel::util::DelayedAnimations>(false)) {
        delayed->Play(plat::Ref<plat::GameObject>(&GameObject()), hash);
        return;
    }
    for (auto& animator : GameObject().GetComponentsInChildren<plat::Animator>(false)) animator->SetTrigger(hash);
}

// The object is parked and switched off, not destroyed, so references to it stay usable. Without a
// graveyard it is switched off where it is.
void TileOccupantView::DestroyView() {
    if (!plat::Ref<TileOccupantView>(this) || !plat::Ref<plat::GameObject>(&GameObject())) return;
    if (Graveyard.Get()) GameObject().Transform().SetParent(&Graveyard.Get()->Transform(), true);
    GameObject().SetActive(false);
}

void TileOccupantView::Examined(bool examine) {
    examined_ = examine;
    if (examine) Play(OccupantAnimation::HitGround);
}

// The first call copies the settings' loot, and later calls answer from that copy, so loot set or
// cleared for this occupant leaves the shared settings alone.
std::vector<HasLoot> TileOccupantView::Loots() const {
    if (!lootList_) lootList_ = settings_ ? settings_->Loots() : std::vector<HasLoot>{};
    return *lootList_;
}

void TileOccupantView::SetLoot(const std::vector<HasLoot>& loot) {
    lootList_ = loot;
}

void TileOccupantView::ClearLoot() {
    if (!lootList_)
        lootList_.emplace();
    else
        lootList_->clear();
}

bool TileOccupantView::Replaceable() const {
    // An explicit false counts too, since the optional tells "set to false" from "not set".
    if (replaceableOverride_) return *replaceableOverride_;
    return settings_ && settings_->Replaceable();
}

namespace {

// The settings' effects with the template's override layered over them: each effect is the override's where it has
// one, else the base's. The result is of the base's kind, so item and monster effects stay readable as such.
plat::Ref<OccupantEffects> LayerEffects(const plat::Ref<OccupantEffects>& base,
                                        const plat::Ref<OccupantEffects>& over) {
    // The override must not be null, as it decides the kind when there is no base; Effects calls
    // this only with one.
    const OccupantEffects& kind = base ? *base : *over;
    auto pick = [&](auto field) {
        return over.Get()->*field ? over.Get()->*field : base ? base.Get()->*field : nullptr;
    };
    plat::Ref<OccupantEffects> merged;
    if (auto item = dynamic_cast<const ItemEffects*>(&kind)) {
        auto made = plat::New<ItemEffects>();
        // The cast gives null for an override of another kind. A plain override on item effects
        // still replaces the shared effects below, while collectEffect stays the base's.
        auto overItem = plat::Cast<ItemEffects>(over);
        made->collectEffect = overItem && overItem->collectEffect ? overItem->collectEffect : item->collectEffect;
        merged = made;
    } else if (auto monster = dynamic_cast<const MonsterEffects*>(&kind)) {
        auto made = plat::New<MonsterEffects>();
        auto overMonster = plat::Cast<MonsterEffects>(over);
        auto either = [&](plat::Ref<Effect> MonsterEffects::* field) {
            return overMonster && overMonster.Get()->*field ? overMonster.Get()->*field : monster->*field;
        };
        made->attackEffect = either(&MonsterEffects::attackEffect);
        made->attackSupportEffect = either(&MonsterEffects::attackSupportEffect);
        made->attackFriendly = either(&MonsterEffects::attackFriendly);
        merged = made;
    } else {
        merged = plat::New<OccupantEffects>();
    }
    // Effects common to all kinds are layered here, whichever branch made the result. A new shared
    // effect must join this list or it is null in the merged result.
    for (auto field :
         {&OccupantEffects::replaceEffect, &OccupantEffects::deathEffect, &OccupantEffects::deathSupportEffect,
          &OccupantEffects::frameDeathEffect, &OccupantEffects::damageEffect, &OccupantEffects::stopEffect,
          &OccupantEffects::frameStopEffect, &OccupantEffects::spawnEffect, &OccupantEffects::recipeActivationEffect,
          &OccupantEffects::recipeRefreshEffect, &OccupantEffects::skillActivationEffect})
        merged.Get()->*field = pick(field);
    return merged;
}

}  // namespace

plat::Ref<OccupantEffects> TileOccupantView::Effects() const {
    // Only a non-null result is kept, so a call made before any effects exist does not block a
    // later one. Once kept, it no longer follows a change of settings.
    if (effectiveEffects_) return effectiveEffects_;
    plat::Ref<OccupantEffects> base = settings_ ? settings_->Effects() : nullptr;
    plat::Ref<OccupantEffects> over = overrideEffects.Empty() ? nullptr : overrideEffects.Resource();
    // Without an override the settings' own object is handed out, not a copy, so callers should
    // not alter it.
    effectiveEffects_ = over ? LayerEffects(base, over) : base;
    return effectiveEffects_;
}

void TileOccupantView::LoadResources(kestrel::io::IResourceManager& resources) {
    if (!overrideEffects.Empty()) resources.Load(overrideEffects);
}

void TileOccupantView::Start() {
    HasRecipe::Start();
    if (skipAutomaticCountdownInit) {
        // The skip works once: a countdown set before Start is kept, and the flag is cleared.
        skipAutomaticCountdownInit = false;
        return;
    }
    auto frame = OccupantFrame();
    plat::Ref<MonsterSkill> skill = Skill();
    if (frame.IsReadable() && skill)
        if (auto counter = frame->Counter(); counter.IsReadable()) counter->SetCountDown(skill->Duration());
}

// Drops the settings and all listeners before the base class cleans up, so the getters that need
// settings must not be called afterwards.
void TileOccupantView::OnDestroy() {
    settings_.Reset();
    stateChange_.Clear();
    HasRecipe::OnDestroy();
}

// Null unless the effects are of the item kind; layering keeps the base's kind so that this cast
// still works with an override.
plat::Ref<IItemEffects> ItemView::ItemEffects() {
    return plat::Cast<IItemEffects>(Effects());
}

bool ItemView::Indestructible() const {
    auto item = plat::Cast<IItemSettings>(Settings());
    return item && item->Indestructible();
}

bool ItemView::CheckLevelEnd() const {
    auto item = plat::Cast<IItemSettings>(Settings());
    return item && item->CheckLevelEnd();
}

// Indestructible wins over everything. Otherwise an item with a recipe survives, unless it is
// silenced, in which case it goes like one without.
bool ItemView::DestroyOnGroundZero() {
    if (Indestructible()) return false;
    return !GetRecipe() || Silenced();
}

}  // namespace Harrowdel
