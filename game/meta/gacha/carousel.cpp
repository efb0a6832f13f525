/*
 * Rolls a strip of reward icons from right to left and brings the prize to rest at the centre, x =
 * 0. SetRollInfo lays out shuffled cards, StartRolling shows them and sets the speed, and
 * StartSlowingDown arms the landing. Step, run by Update, derives the window's positions from
 * rollOffset and index. When the leading icon has left, Reindex advances both and, once armed,
 * plants the prize ahead of the window. Step then slows by the prize's distance, has the icons cut
 * into pieces and hands the prize to the done callback.
 */
#include "game/meta/gacha/carousel.h"

#include <algorithm>
#include <cmath>

#include "framework/util/collections.h"
#include "framework/util/random.h"
#include "game/effects/effector.h"
#include "game/meta/gacha/gacha_ui.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/ease_codec.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(CarouselItem, kestrel::engine::EngineComponent, icon, newDiceInfoBg, shardsInfoBg, starsContainer,
              shardCountText, newDiceText, fishEyeSharpness, fishEyeWideness, scaleMultiplier, chunk, chunks,
              destroyEffect);
PLAT_REGISTER(Carousel, kestrel::engine::EngineComponent, itemPrefab, itemContainer, itemSpacing, baseRollSpeed,
              minCarouselSpeed, numVisibleItems, chosenDistanceFromVisibles, diceSelectedDistance, stopDistance,
              slowDownCurve);

// ---- Strip icon ----

void CarouselItem::SetInfo(std::shared_ptr<GachaRewardItem> item) {
    // A null item is stored too, but the card then keeps the look it had before.
    rewardItem_ = std::move(item);
    if (!rewardItem_) return;
    const bool newDice = rewardItem_->NewDice();
    SetShown(newDiceInfoBg, newDice);
    SetShown(newDiceText, newDice);
    SetShown(shardsInfoBg, !newDice);
    GameObject().SetName(rewardItem_->DiceName());
    SetSprite(icon, rewardItem_->Sprite());
    if (shardCountText) {
        shardCountText->GameObject().SetActive(!newDice);
        shardCountText->SetText("x" + std::to_string(rewardItem_->Shards()));
    }
    if (starsContainer) {
        std::vector<plat::Transform*> stars = starsContainer->Children();
        // Only a new die lights stars, from the first child on: evolution 2 shows children 0 and 1
        // and hides the rest. A shard pack hides them all.
        for (std::size_t i = 0; i < stars.size(); ++i)
            stars[i]->GameObject().SetActive(newDice && static_cast<int>(i) < rewardItem_->Evolution());
    }
}

void CarouselItem::SwapWith(CarouselItem& other) {
    // The copy is needed because SetInfo replaces rewardItem_ before the other card has received
    // it.
    std::shared_ptr<GachaRewardItem> mine = rewardItem_;
    SetInfo(other.rewardItem_);
    other.SetInfo(mine);
}

float CarouselItem::FishEyeScale(float distanceFromCentre) const {
    // With the defaults, the centre gives 1 + exp(-0.9189385), about 1.40. At a distance of 500, x
    // is 0.3125 and the scale is about 1.09. fishEyeWideness divides, so it must not be zero.
    const float x = std::abs(distanceFromCentre) / fishEyeWideness;
    return 1.0f + scaleMultiplier * std::exp(-fishEyeSharpness * x * x - 0.9189385f);
}

void CarouselItem::Shatter(IFractureCreator& creator) {
    for (const auto& piece : pieces_)
        if (piece) piece->Destroy();
    pieces_.clear();
    // A hidden icon or a missing template leaves the list empty, so a later Destroy has no pieces
    // to show.
    if (!chunk || !icon || !icon->GameObject().ActiveSelf()) return;
    creator.CreateImageObjects(*icon, chunks, chunk->GameObject(), GameObject().Transform(), false, pieces_);
}

plat::Ref<plat::Promise<>> CarouselItem::Destroy() {
    plat::Ref<plat::Promise<>> done = plat::MakePromise<>();
    // A repeated call resolves at once, without waiting for the effect that the first call
    // started.
    if (destroying_) {
        done->Resolve();
        return done;
    }
    destroying_ = true;
    for (const auto& piece : pieces_)
        if (piece) piece->SetActive(true);
    SetShown(newDiceInfoBg, false);
    SetShown(shardsInfoBg, false);
    SetShown(icon, false);
    plat::Ref<IEffector> effector;
    if (Effect* effect = destroyEffect.Get()) effector = effect->Play(plat::Ref<plat::GameObject>(&GameObject()));
    if (!effector) {
        GameObject().Destroy();
        done->Resolve();
        return done;
    }
    effector->Promise()->Then(this, [this, done] {
        GameObject().Destroy();
        done->Resolve();
    });
    return done;
}

// ---- Strip ----

void Carousel::SetRollInfo(std::shared_ptr<GachaRollInfo> roll) {
    rollInfo = std::move(roll);
    RebuildItems();
}

float Carousel::HalfScreen() const {
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    return rect ? rect->Size().x / 2.0f : 540.0f;
}

void Carousel::CreateItems(int count) {
    if (!itemPrefab || !itemContainer) return;
    for (int i = itemContainer->ChildCount(); i < count; ++i) {
        plat::Ref<plat::GameObject> copy = itemPrefab->Clone();
        copy->Transform().SetParent(itemContainer.Peek(), false);
        copy->SetActive(false);
    }
}

plat::Ref<CarouselItem> Carousel::CreateItem(const std::shared_ptr<GachaRewardItem>& item, int at) {
    if (!itemContainer || !itemPrefab) return nullptr;
    plat::Ref<plat::GameObject> object;
    // Clear hides the children but keeps them, so a rebuild takes them over by position and clones
    // the prefab only past their end.
    if (at < itemContainer->ChildCount()) {
        object = &itemContainer->Child(at).GameObject();
    } else {
        object = itemPrefab->Clone();
        object->Transform().SetParent(itemContainer.Peek(), false);
    }
    object->Transform().SetLocalPosition(glm::vec3(0.0f));
    // A reused card still carries the scale that LateUpdate gave it in the last roll.
    object->Transform().SetLocalScale(glm::vec3(1.0f));
    object->Transform().SetLocalEulerAngles(glm::vec3(0.0f));
    plat::Ref<CarouselItem> view = object->GetComponent<CarouselItem>();
    if (view) view->SetInfo(item);
    return view;
}

void Carousel::Clear() {
    items.clear();
    if (!itemContainer) return;
    for (plat::Transform* child : itemContainer->Children()) child->GameObject().SetActive(false);
    itemContainer->GameObject().SetActive(false);
}

void Carousel::RebuildItems() {
    if (!rollInfo) return;
    // Place subtracts one half width, so the first icon starts 1.5 half widths right of the
    // centre: at 810 for a width of 1080, whose right edge is at 540.
    rollOffset = 2.5f * HalfScreen();
    Clear();
    index = 0;
    // One snapshot of the buffer, shuffled and walked once: the buffer is refilled by every later call.
    std::vector<std::shared_ptr<GachaRewardItem>> all = rollInfo->AllChoices();
    kestrel::util::Collections::Shuffle(all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        plat::Ref<CarouselItem> item = CreateItem(all[i], static_cast<int>(i));
        if (!item) continue;
        items.push_back(item);
        item->GameObject().Transform().SetLocalPosition(glm::vec3(rollOffset, 0.0f, 0.0f));
        item->GameObject().SetActive(static_cast<int>(i) < numVisibleItems);
    }
    rewardItemIndex = -1;
    chosenOne = rollInfo->Chosen;
}

void Carousel::StartRolling() {
    if (itemContainer) itemContainer->GameObject().SetActive(true);
    rollSpeed = baseRollSpeed;
}

void Carousel::StartSlowingDown(std::function<void(float)> update, ItemCallback done, ItemCallback within) {
    // Nothing slows yet: a set onDone is what makes the next Reindex place the prize. With an
    // empty done callback the strip keeps its speed.
    onUpdate = std::move(update);
    onDone = std::move(done);
    onWithinDistance = std::move(within);
}

int Carousel::AdjustIndex(int at) const {
    const int count = static_cast<int>(items.size());
    if (count == 0) return at;
    // Brings an index back by one turn below zero and by any number above the end: with 20 items,
    // -1 gives 19 and 23 gives 3.
    if (at < 0) return at + count;
    if (at >= count) return at % count;
    return at;
}

float Carousel::GetDistance(int at) const {
    if (at < 0 || at >= static_cast<int>(items.size()))
        throw std::out_of_range(fmt::format("GetDistance({}) [items.Count = {}]", at, items.size()));
    return std::abs(items[static_cast<std::size_t>(at)]->GameObject().Transform().LocalPosition().x);
}

bool Carousel::IsVisible(int itemIndex) const {
    const int count = static_cast<int>(items.size());
    for (int p = 0; p < numVisibleItems && p < count; ++p)
        if (AdjustIndex(index + p) == itemIndex) return true;
    return false;
}

void Carousel::ForVisibles(const std::function<void(int, CarouselItem&)>& action) {
    const int count = static_cast<int>(items.size());
    // The second bound keeps a strip shorter than the window from visiting an item twice. The
    // action receives the slot in the window, not the index in items.
    for (int p = 0; p < numVisibleItems && p < count; ++p)
        action(p, *items[static_cast<std::size_t>(AdjustIndex(index + p))]);
}

void Carousel::Place() {
    ForVisibles([this](int p, CarouselItem& item) {
        item.GameObject().Transform().SetLocalPosition(
            glm::vec3(itemSpacing * static_cast<float>(p) + rollOffset - HalfScreen(), 0.0f, 0.0f));
    });
}

// The window's icons are cut where they stand, ready to break once the dialog has played its effects on them.
void Carousel::ShatterVisibles() {
    IFractureCreator* creator = FractureCreator ? FractureCreator.Get().Get() : nullptr;
    if (!creator) return;
    ForVisibles([creator](int, CarouselItem& item) { item.Shatter(*creator); });
}

void Carousel::SetChosenItem() {
    if (items.empty()) return;
    // With the defaults this is 8 slots past the window's first icon, so the strip needs at least
    // 9 items for the prize to land outside the window.
    rewardItemIndex = AdjustIndex(index + numVisibleItems + chosenDistanceFromVisibles);
    CarouselItem& prize = *items[static_cast<std::size_t>(rewardItemIndex)];
    prize.SetInfo(chosenOne);
    if (chosenOne) prize.GameObject().SetName(fmt::format("{} (reward)", chosenOne->DiceName()));
    // The same formula as in Place, with slot 8, so the prize does not jump when the window
    // reaches it and Place takes over.
    const float x =
        rollOffset + itemSpacing * static_cast<float>(numVisibleItems + chosenDistanceFromVisibles) - HalfScreen();
    prize.GameObject().Transform().SetLocalPosition(glm::vec3(x, 0.0f, 0.0f));
    startDistance = x;
}

void Carousel::Reindex() {
    if (onDone && !Chosen()) SetChosenItem();
    const int count = static_cast<int>(items.size());
    CarouselItem& leaving = *items[static_cast<std::size_t>(AdjustIndex(index))];
    CarouselItem& entering = *items[static_cast<std::size_t>(AdjustIndex(index + numVisibleItems))];
    // Before the prize is placed, the entering card trades contents with one that has already
    // left, or with the leaving one at index 0, which varies the order. Afterwards a swap could
    // carry the prize away.
    if (!Chosen() && index + numVisibleItems < count) {
        const int other = index > 0 ? kestrel::util::GlobalRandom().Range(0, index) : 0;
        entering.SwapWith(*items[static_cast<std::size_t>(other)]);
    }
    // Hiding comes first: when there are exactly as many items as visible slots, both names refer
    // to the same card, which must end up shown.
    leaving.GameObject().SetActive(false);
    entering.GameObject().SetActive(true);
    index = AdjustIndex(index + 1);
    // Makes up for the index step: each remaining icon is one slot lower and one spacing further
    // right, so its position is unchanged.
    rollOffset += itemSpacing;
}

void Carousel::Step(float dt) {
    if (rollSpeed <= 0.0f || items.empty()) return;
    rollOffset -= rollSpeed * dt;
    const float d0 = GetDistance(index);
    Place();
    bool reindex = false;
    ForVisibles([&](int, CarouselItem& item) {
        if (item.GameObject().Transform().LocalPosition().x < -(itemSpacing + HalfScreen())) reindex = true;
    });
    // Place moves only the window, so a prize still ahead of it is shifted here by the distance
    // its first icon has just travelled.
    if (Chosen() && !IsVisible(rewardItemIndex)) {
        auto& prize = items[static_cast<std::size_t>(rewardItemIndex)]->GameObject().Transform();
        glm::vec3 position = prize.LocalPosition();
        position.x -= std::abs(d0 - GetDistance(index));
        prize.SetLocalPosition(position);
    }
    if (reindex) Reindex();
    if (!Chosen()) return;
    if (onUpdate) onUpdate(std::clamp(rollSpeed / baseRollSpeed, 0.0f, 1.0f));
    CarouselItem& prize = *items[static_cast<std::size_t>(rewardItemIndex)];
    const float x = prize.GameObject().Transform().LocalPosition().x;
    const float c = std::abs(x);
    // Halfway there, progress is 0.5. Without a curve that gives 500 of a base speed of 1000, and
    // minCarouselSpeed keeps the strip from stalling short of the centre.
    const float progress = startDistance != 0.0f ? 1.0f - c / startDistance : 1.0f;
    const float factor = slowDownCurve.IsEmpty() ? 1.0f - progress : slowDownCurve.Evaluate(progress);
    rollSpeed = std::max(minCarouselSpeed, factor * baseRollSpeed);
    if (c <= diceSelectedDistance && onWithinDistance) {
        // Taken out before the call, so it fires once per landing and not on every later step
        // inside the distance.
        ItemCallback within = std::move(onWithinDistance);
        onWithinDistance = nullptr;
        within(prize);
    }
    // The sign test catches a step that jumps the stop band: at speed 300, a step of 0.05 s covers
    // 15, more than the 14 from 7 to -7.
    if (c < stopDistance || x < 0.0f) {
        rollSpeed = 0.0f;
        // Must run before the callback, which may break the cards and needs their pieces, and
        // before index is reset, since index defines the window.
        ShatterVisibles();
        ItemCallback done = std::move(onDone);
        onDone = nullptr;
        onUpdate = nullptr;
        onWithinDistance = nullptr;
        if (done) done(prize);
        index = 0;
        rewardItemIndex = -1;
    }
}

void Carousel::Update() {
    // Unscaled time keeps the roll independent of the game's time scale.
    Step(plat::Engine::Current().Time().UnscaledDeltaTime());
}

void Carousel::LateUpdate() {
    for (auto& item : items) {
        if (!item || !item->GameObject().ActiveSelf()) continue;
        const float x = item->GameObject().Transform().LocalPosition().x;
        item->GameObject().Transform().SetLocalScale(glm::vec3(item->FishEyeScale(x)));
    }
}

}  // namespace Harrowdel
