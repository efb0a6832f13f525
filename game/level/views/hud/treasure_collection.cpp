/*
 * Queues the icon names of collected treasures and turns them into images on the strip one at a
 * time. The treasure signal only adds a name; the per-frame update takes the front one when no
 * arrival is running, and the end of its slide removes it and lets the next start. Arrivals settle
 * at the place noted at registration, which the level start also restores when it empties the
 * strip.
 */
#include "game/level/views/hud/treasure_collection.h"

#include <algorithm>

#include "framework/engine/layout_helpers.h"
#include "framework/util/object_ext.h"
#include "framework/util/tween_settings.h"
#include "game/level/core/occupant_view.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

PLAT_REGISTER(TreasureCollection, kestrel::engine::EngineComponent, appearTween, appearDuration, appearEffect,
              hideAllTween, hideAllDuration);

namespace {

plat::RectTransform* RectOf(plat::GameObject& object) {
    return dynamic_cast<plat::RectTransform*>(&object.Transform());
}

}  // namespace

// The target height is 2.5 times the summed image heights, or more where that would not clear the
// top edge: two images of 80 give 400, but a strip at -60 that must rise 500 goes to 440. Without
// a rect nothing can slide, so the promise settles at once.
plat::Ref<plat::Promise<>> TreasureCollection::HideAll() {
    plat::Ref<plat::Promise<>> done = plat::MakePromise<>();
    float height = 0.0f;
    for (const auto& image : GameObject().GetComponentsInChildren<plat::Image>(false))
        height += 2.5f * image->Rect().Size().y;
    plat::RectTransform* rect = RectOf(GameObject());
    if (!rect) {
        done->Resolve();
        return done;
    }
    // Wholly above the screen's top edge, however far a safe area lowered the strip.
    height = std::max(height, rect->AnchoredPosition().y + kestrel::ui::RiseToClearCanvasTop(*rect));
    kestrel::util::Tween tween(hideAllTween, hideAllDuration);
    tween.Move(*rect, glm::vec2(0.0f, height)).OnComplete(this, [done]() {
        if (done->IsPending()) done->Resolve();
    });
    return done;
}

void TreasureCollectionMediator::OnRegister() {
    ViewMediator<TreasureCollection>::OnRegister();
    // Noted before the listeners are added, because the level start and the arrivals both place
    // the strip by it.
    if (plat::RectTransform* rect = RectOf(View()->GameObject())) original_ = rect->AnchoredPosition();
    Treasure->AddListener(this, &TreasureCollectionMediator::OnTreasure);
    LevelStart->AddListener(this, &TreasureCollectionMediator::OnLevelStart);
}

void TreasureCollectionMediator::OnTreasure(plat::Ref<ITileOccupantView> occupant) {
    if (occupant) queue_.push_back(occupant->CollectableIcon());
}

void TreasureCollectionMediator::OnLevelStart() {
    if (plat::RectTransform* rect = RectOf(View()->GameObject())) rect->SetAnchoredPosition(original_);
    kestrel::util::DestroyChildren(View()->GameObject().Transform());
}

void TreasureCollectionMediator::Update() {
    // The front name stays queued until its slide completes, so Waiting() counts the icon on its
    // way too.
    if (queue_.empty() || currentTween_) return;
    std::string sprite = queue_.front();
    currentTween_ = sprite;
    plat::GameObject& strip = View()->GameObject();
    plat::Ref<plat::GameObject> icon = plat::GameObject::CreateUi(sprite);
    icon->Transform().SetParent(&strip.Transform(), true);
    icon->Transform().SetAsFirstSibling();
    kestrel::util::ResetToIdentity(icon->Transform());
    icon->Transform().SetLocalScale(glm::vec3(0.0f));
    plat::Ref<plat::Image> image = icon->AddComponent<plat::Image>();
    if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
        if (!sprite.empty()) image->SetSprite(sprites->Find(sprite));
    plat::RectTransform* rect = RectOf(strip);
    plat::RectTransform* iconRect = RectOf(*icon);
    if (!rect) {
        // Without a rect there is no slide to remove the name later, so it goes here and the next
        // frame moves on.
        queue_.pop_front();
        currentTween_.reset();
        return;
    }
    // The start is measured from original_, not from the current y, so repeated arrivals cannot
    // drift: with original_ at -20 and an icon 100 high, the strip starts at 80 and drops to -20.
    rect->SetAnchoredPosition(
        glm::vec2(rect->AnchoredPosition().x, original_.y + (iconRect ? iconRect->Size().y : 0.0f)));
    TreasureCollection& view = *View();
    kestrel::util::Tween tween(view.appearTween, view.appearDuration);
    tween.Move(*rect, original_).OnComplete(this, [this, icon]() {
        if (!queue_.empty()) queue_.pop_front();
        currentTween_.reset();
        if (icon)
            if (Effect* effect = View()->appearEffect.Get()) effect->Play(GameObjectRef(icon.Get()));
    });
}

}  // namespace Harrowdel
