// The Wyrdlot's outcome strip: the icons of a roll running under the orb, and the slow-down that lands the prize in
// the middle.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/engine/component.h"
#include "game/effects/effect.h"
#include "game/effects/fracture_chunk.h"
#include "game/effects/fracture_creator.h"
#include "game/gacha/gacha_roll.h"
#include "platform/inject/inject.h"
#include "platform/tween/ease.h"

namespace plat {
class Image;
class Text;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

// One icon of the outcome strip: the die's badge with its stars, or a shard pack with its size.
class CarouselItem : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Image> icon;
    plat::Ref<plat::GameObject> newDiceInfoBg;
    plat::Ref<plat::GameObject> shardsInfoBg;
    plat::Ref<plat::RectTransform> starsContainer;
    plat::Ref<plat::Text> shardCountText;
    plat::Ref<plat::Text> newDiceText;
    float fishEyeSharpness = 15.0f;
    float fishEyeWideness = 1600.0f;
    float scaleMultiplier = 1.0f;
    // The template of one piece of the broken icon (a MeshGraphic beside its FractureChunk), how many pieces the
    // icon breaks into, and what the pieces do once the icon has broken.
    plat::Ref<FractureChunk> chunk;
    int chunks = 8;
    EffectHandle destroyEffect;

    void SetInfo(std::shared_ptr<GachaRewardItem> item);
    void SwapWith(CarouselItem& other);
    const std::shared_ptr<GachaRewardItem>& RewardItem() const { return rewardItem_; }
    // The icon's scale for its distance from the strip's centre: the normal density curve, largest in the middle.
    float FishEyeScale(float distanceFromCentre) const;
    // Cuts the icon, as it is drawn now, into hidden pieces under the card, in place of any earlier ones.
    void Shatter(IFractureCreator& creator);
    const std::vector<plat::Ref<plat::GameObject>>& Pieces() const { return pieces_; }
    // The card breaks: its pieces show in place of the icon and its backgrounds, the destroy effect plays on the
    // card, and the card's object is destroyed when it ends. The promise resolves then.
    plat::Ref<plat::Promise<>> Destroy();

  private:
    std::shared_ptr<GachaRewardItem> rewardItem_;
    std::vector<plat::Ref<plat::GameObject>> pieces_;
    bool destroying_ = false;
};

class ICarousel {
  public:
    virtual ~ICarousel() = default;
};

// The outcome strip: runs the icons of a roll from right to left, places the prize a few slots ahead after the tap,
// slows down along its curve until the prize reaches the centre, reports when the prize is near and when it stopped.
class Carousel : public kestrel::engine::EngineComponent, public ICarousel {
  public:
    using ItemCallback = std::function<void(CarouselItem&)>;

    plat::Ref<plat::GameObject> itemPrefab;
    plat::Ref<plat::RectTransform> itemContainer;
    float itemSpacing = 500.0f;
    float baseRollSpeed = 1000.0f;
    float minCarouselSpeed = 300.0f;
    int numVisibleItems = 5;
    int chosenDistanceFromVisibles = 3;
    float diceSelectedDistance = 500.0f;
    float stopDistance = 7.0f;
    plat::KeyedCurve slowDownCurve;
    // Breaks the window's icons when the strip stops; without one the icons are simply removed.
    plat::InjectOptional<IFractureCreator> FractureCreator;

    int NumVisibles() const { return numVisibleItems; }
    int ChosenDistanceFromVisibles() const { return chosenDistanceFromVisibles; }
    void SetRollInfo(std::shared_ptr<GachaRollInfo> roll);
    void RebuildItems();
    void StartRolling();
    void Clear();
    void StartSlowingDown(std::function<void(float)> onUpdate, ItemCallback onDone, ItemCallback onWithinDistance);
    float HalfScreen() const;
    bool Chosen() const { return rewardItemIndex >= 0; }
    bool Rolling() const { return rollSpeed > 0.0f; }
    int AdjustIndex(int index) const;
    float GetDistance(int index) const;
    bool IsVisible(int itemIndex) const;
    void ForVisibles(const std::function<void(int, CarouselItem&)>& action);
    const std::vector<plat::Ref<CarouselItem>>& Items() const { return items; }
    // Creates the icons a rebuild reuses.
    void CreateItems(int count = 20);
    // One step of the strip by dt seconds; the frame calls it while rolling.
    void Step(float dt);

  protected:
    void Update() override;
    void LateUpdate() override;

  private:
    plat::Ref<CarouselItem> CreateItem(const std::shared_ptr<GachaRewardItem>& item, int index);
    void Place();
    void ShatterVisibles();
    void SetChosenItem();
    void Reindex();

    std::shared_ptr<GachaRollInfo> rollInfo;
    std::function<void(float)> onUpdate;
    ItemCallback onDone;
    ItemCallback onWithinDistance;
    float rollOffset = 0.0f;
    std::vector<plat::Ref<CarouselItem>> items;
    std::shared_ptr<GachaRewardItem> chosenOne;
    float startDistance = 1.0f;
    float rollSpeed = 0.0f;
    int index = 0;
    int rewardItemIndex = -1;
};

}  // namespace Harrowdel
