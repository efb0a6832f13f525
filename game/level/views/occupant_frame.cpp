/*
 * Lines up info items beside an occupant and gives callers one place to read and change its bars,
 * colour, effects and countdown badge. The container keeps its items in the order they were added
 * and places them when Layout runs. The frame passes health and armour through to its bars, and
 * answers with zero, null or an empty value when the part asked for is absent. Damage enters
 * through Inflict, which picks a single bar, while Play tracks running effectors until they
 * settle. InitializeCounter has to run before Counter can return a badge.
 */
#include "game/level/views/occupant_frame.h"

#include <algorithm>

#include "game/level/core/recipe_display.h"
#include "game/level/views/monster_health_bar.h"
#include "game/level/views/occupant_counter.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(OccupantInfoContainer, kestrel::engine::EngineComponent, vertical, pivotCenter, spacing,
              firstItemSpacing);
PLAT_REGISTER(OccupantFrame, kestrel::engine::EngineComponent, width, height, chunk, chunkTexture, chunks,
              destroyEffect, cascadeEffect, skillCounter, healthBar, shieldBar, infoContainer);

// A null item is dropped. The item is only parented here; its activation and position wait for the
// next Layout.
void OccupantInfoContainer::Add(plat::Ref<IInfoItem> item) {
    if (!item) return;
    items_.push_back(item);
    item->GameObject().Transform().SetParent(&GameObject().Transform(), false);
}

void OccupantInfoContainer::Layout() {
    float offset = 0.0f;
    int n = int(items_.size());
    for (int index = 0; index < n; ++index) {
        auto& item = items_[std::size_t(index)];
        if (!item.IsReadable()) continue;
        // The gap follows the item, so firstItemSpacing widens only the step from index 0 to index
        // 1. With spacing 0.25, firstItemSpacing 0.25, pivotCenter off and three items of width 2,
        // the items stand at 0, 2 * 1.5 = 3 and 3 + 2 * 1.25 = 5.5.
        float gap = index == 0 ? spacing + firstItemSpacing : spacing;
        bool previousClear =
            index > 0 && items_[std::size_t(index - 1)].IsReadable() && items_[std::size_t(index - 1)]->Clear();
        float size = vertical ? item->Height() : item->Width();
        plat::GameObject& object = item->GameObject();
        object.Transform().SetParent(&GameObject().Transform(), false);
        object.SetActive(true);
        object.Transform().ResetToIdentity();
        object.Transform().SetLocalPosition(vertical ? glm::vec3(0.0f, -offset, 0.0f) : glm::vec3(offset, 0.0f, 0.0f));
        float advance = gap < 0.0f && previousClear ? size : size * (1.0f + gap);
        if (pivotCenter) advance *= float(n - 1) / 2.0f - float(n - (index + 1));
        offset += advance;
    }
}

// The list is built on the first call and kept from then on, so the items must have been added
// before anyone asks for it. The returned reference points into this container and lives no longer
// than it.
const std::vector<plat::Ref<plat::GameObject>>& OccupantInfoContainer::RecipeObjects() {
    if (!recipeObjects_) {
        recipeObjects_.emplace();
        for (auto& item : items_)
            if (item.IsReadable() && plat::Cast<IIngredient>(item))
                recipeObjects_->push_back(plat::Ref<plat::GameObject>(&item->GameObject()));
    }
    return *recipeObjects_;
}

// Unlike RecipeObjects, this goes through the items anew on each call. Whatever the caller's
// vector held is thrown away first.
void OccupantInfoContainer::GetIngredients(std::vector<plat::Ref<IIngredient>>& result) {
    result.clear();
    for (auto& item : items_)
        if (auto ingredient = plat::Cast<IIngredient>(item)) result.push_back(ingredient);
}

void OccupantInfoContainer::LoadResources(kestrel::io::IResourceManager& resources) {
    for (auto& item : items_)
        if (item.IsReadable()) item->LoadResources(resources);
}

void OccupantInfoContainer::Unload() {
    for (auto& item : items_)
        if (item.IsReadable()) item->Unload();
}

// Takes a snapshot of the current pose whichever way the flag goes, so freezing again after a move
// pins the container at its new place.
void OccupantInfoContainer::SetStatic(bool frozen) {
    auto& transform = GameObject().Transform();
    lockedRotation_ = transform.Rotation();
    lockedScale_ = transform.LocalScale();
    lockedPosition_ = transform.Position();
    frozen_ = frozen;
}

// Position and rotation are put back in world terms, which keeps a frozen container in place while
// its parent moves or turns. The scale is the local one, so scaling a parent still shows.
void OccupantInfoContainer::LateUpdate() {
    if (!frozen_) return;
    auto& transform = GameObject().Transform();
    transform.SetRotation(lockedRotation_);
    transform.SetLocalScale(lockedScale_);
    transform.SetPosition(lockedPosition_);
}

// Defined here and not in the header because turning the bar into its interface needs the complete
// bar class, which the header only forward-declares.
plat::Ref<IMonsterHealthBar> OccupantFrame::HealthBar() {
    return healthBar;
}

plat::Ref<IMonsterHealthBar> OccupantFrame::ShieldBar() {
    return shieldBar;
}

// The lookup happens once, and a miss is remembered too, so a sprite renderer added after the
// first call is not picked up. Callers have to handle null.
plat::SpriteRenderer* OccupantFrame::Renderer() {
    if (!rendererLooked_) {
        rendererLooked_ = true;
        cachedRenderer_ = GameObject().GetComponent<plat::SpriteRenderer>();
    }
    return cachedRenderer_.Peek();
}

plat::Color OccupantFrame::Color() {
    auto* renderer = Renderer();
    return renderer ? renderer->color : plat::Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void OccupantFrame::SetColor(plat::Color color) {
    auto* renderer = Renderer();
    if (!renderer) return;
    renderer->color = color;
    // A colour with zero alpha switches the renderer off altogether, and a later colour with
    // positive alpha switches it back on.
    renderer->SetEnabled(color.a > 0.0f);
}

int OccupantFrame::Health() {
    return healthBar ? healthBar->Current() : 0;
}

void OccupantFrame::SetHealth(int health) {
    if (healthBar) healthBar->SetValueInstant(health);
}

int OccupantFrame::Armor() {
    return shieldBar ? shieldBar->Current() : 0;
}

void OccupantFrame::SetArmor(int armor) {
    if (shieldBar) shieldBar->SetValueInstant(armor);
}

// The sprite's size is scaled by the transform's world scale and the depth is zero: a 2 by 1
// sprite at scale 1.5 gives 3 by 1.5. Without a renderer or a sprite only the centre is filled in
// and the size keeps its default.
Voronoi::Bounds OccupantFrame::GetBounds() {
    Voronoi::Bounds bounds;
    auto* renderer = Renderer();
    auto& transform = GameObject().Transform();
    bounds.center = transform.Position();
    const plat::render::Sprite* sprite = renderer ? renderer->Sprite() : nullptr;
    if (sprite) {
        glm::vec2 size = sprite->WorldSize();
        glm::vec3 scale = transform.LossyScale();
        bounds.size = {size.x * scale.x, size.y * scale.y, 0.0f};
    }
    return bounds;
}

std::string OccupantFrame::Texture() {
    auto* renderer = Renderer();
    return renderer ? renderer->sprite : std::string();
}

std::shared_ptr<plat::render::Material> OccupantFrame::SharedMaterial() {
    auto* renderer = Renderer();
    return renderer ? renderer->SharedMaterial() : nullptr;
}

plat::Ref<IEffect> OccupantFrame::DestroyEffect() {
    return destroyEffect ? plat::Ref<IEffect>(destroyEffect.Get()) : nullptr;
}

plat::Ref<IEffect> OccupantFrame::CascadeEffect() {
    return cascadeEffect ? plat::Ref<IEffect>(cascadeEffect.Get()) : nullptr;
}

// Clearing skill_ along with the badge matters: otherwise the next InitializeCounter would clone a
// new badge from the template.
void OccupantFrame::DisableSkill() {
    if (counter_.IsReadable()) counter_->GameObject().Destroy();
    counter_.Reset();
    skill_ = false;
}

void OccupantFrame::LoadResources(kestrel::io::IResourceManager& resources) {
    if (infoContainer) infoContainer->LoadResources(resources);
    if (shieldBar) shieldBar->Load(resources);
    if (healthBar) healthBar->Load(resources);
}

void OccupantFrame::Unload() {
    if (infoContainer) infoContainer->Unload();
}

void OccupantFrame::Play(plat::Ref<IEffect> effect, bool stopOthers) {
    if (stopOthers) {
        // Stopping an effector settles it, which takes it off the list; walk a copy.
        auto playing = currentEffects_;
        for (auto& effector : playing)
            if (effector.IsReadable()) effector->Stop();
        currentEffects_.clear();
    }
    // A null effect combined with stopOthers is therefore a way of only stopping what is running.
    if (!effect) return;
    plat::Ref<IEffector> effector = effect->Play(plat::Ref<plat::GameObject>(&GameObject()));
    if (!effector) return;
    // Listed before the callback is attached, so that a callback which runs straight away still
    // finds the entry it has to erase.
    currentEffects_.push_back(effector);
    effector->Then(this, [this, effector] { std::erase(currentEffects_, effector); });
}

// The health bar's step count wins when both bars exist; 0 means that the frame has no bar at all.
int OccupantFrame::SingleHeartDamage() {
    if (healthBar) return healthBar->StepsPerItem();
    if (shieldBar) return shieldBar->StepsPerItem();
    return 0;
}

// A showing shield bar takes the whole amount and nothing is carried over to health here. Damage
// is passed as a positive number and negated for the bar, so 3 damage becomes a change of -3. With
// no bar to hit, the promise returned is already resolved, so callers can wait on it in either
// case.
plat::Ref<plat::Promise<>> OccupantFrame::Inflict(int totalDamage) {
    plat::Ref<MonsterHealthBarBase> target;
    if (shieldBar && shieldBar->Showing())
        target = shieldBar;
    else if (healthBar)
        target = healthBar;
    else
        return plat::ResolvedPromise();
    // Silent damage changes the bar at once, leaving nothing to wait for.
    if (damageSilently) {
        target->ModifyInstant(-totalDamage);
        return plat::ResolvedPromise();
    }
    return target->Modify(-totalDamage, target->interval, nullptr);
}

// A counter already among the children is preferred over cloning the template. Cloning also needs
// the skill to be enabled, so the result can be null.
plat::Ref<IOccupantCounter> OccupantFrame::InitializeCounter() {
    counter_ = GameObject().GetComponentInChildren<IOccupantCounter>(true);
    if (!counter_ && skill_ && skillCounter) {
        plat::CloneOptions options;
        auto copy = skillCounter->GameObject().Clone(options);
        counter_ = copy ? copy->GetComponent<IOccupantCounter>() : nullptr;
    }
    return counter_;
}

void OccupantFrame::Start() {
    EngineComponent::Start();
    // The shield bar gets the higher priority number, matching Inflict, which tries it before the
    // health bar.
    if (shieldBar) shieldBar->SetPriority(1);
    if (healthBar) healthBar->SetPriority(0);
}

}  // namespace Harrowdel
