// The order and the layout of the dice box's cards: owned dice first in rows of three, a divider, then the dice not
// owned yet; and the row of three preset buttons that re-sorts them, a second tap on the same preset reversing it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/engine/component.h"
#include "game/meta/dice/box/dice_box.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class Image;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

class IDiceUpgradeService;

// The keys of a preset: Element sorts by element, then highest evolution, then highest power; Power and
// Evolution lead with their own key. Inverting flips every direction; an unknown preset has no keys.
DiceSortingKeys PresetSortingKeys(DiceSortingPreset preset, bool invert);
// The keys with every repeated mode after its first occurrence removed.
DiceSortingKeys WithoutRepeatedModes(const DiceSortingKeys& keys);
// The keys used when none are installed.
DiceSortingKeys FallbackSortingKeys();

// What the sort reads of one card, as plain numbers.
struct DiceSortValues {
    bool allowed = true;
    int evolution = 0;
    int level = 0;
    int element = 0;
    int power = 0;
    int update = 0;
    std::int32_t nameHash = 0;

    int Of(DiceSortingMode mode) const;
};

// Orders indices of `values`: allowed first, then each key in turn, then the name hash, larger first. A stage
// sorts ascending and reverses when descending, and only splits ties of the stages before it.
std::vector<std::size_t> SortedOrder(const std::vector<DiceSortValues>& values, const DiceSortingKeys& keys);

// A fixed 32-bit hash of a name (FNV-1a), read as signed.
std::int32_t DiceNameHash(const std::string& name);

class DiceBoxSortingMenu : public kestrel::engine::EngineComponent {
  public:
    struct Entry {
        plat::Ref<plat::Button> button;
        plat::Ref<plat::Image> image;
        glm::vec4 notSelectedColor{0.78f, 0.7f, 0.56f, 1.0f};
    };

    std::vector<Entry> buttons;
    float selectedScale = 1.1f;

    plat::Event<DiceSortingPreset>& OnPresetSelected() { return onPresetSelected_; }
    void SetCurrentPreset(DiceSortingPreset preset, bool invert);
    void SetNoSelection();
    // Whether the preset's button shows selected, and reversed.
    bool IsSelected(DiceSortingPreset preset) const;
    bool IsInverted(DiceSortingPreset preset) const;

  protected:
    void Start() override;

  private:
    void Show(int index, bool selected, bool inverted);
    plat::Event<DiceSortingPreset> onPresetSelected_;
    std::vector<std::pair<bool, bool>> looks_;
};

class IDiceBoxOrganizer {
  public:
    virtual ~IDiceBoxOrganizer() = default;
    virtual plat::Ref<IDiceUpgradeService> DiceUpgradeService() const = 0;
    virtual plat::Ref<IStatCounter> StatCounter() const = 0;
    virtual const IFortunesFavor* Restriction() const = 0;
    virtual bool InvertRestriction() const = 0;
    virtual const DiceBoxArgs::Excluded& IsExcluded() const = 0;
};

class DiceBoxOrganizer : public kestrel::engine::EngineComponent, public IDiceBoxOrganizer {
  public:
    plat::Ref<plat::RectTransform> divider;
    float leftPadding = 0;
    float topPadding = 0;
    float bottomPadding = 0;
    float columnSpacing = 0;
    float rowSpacing = 0;
    plat::Ref<DiceBoxSortingMenu> menu;

    plat::InjectOptional<IDiceUpgradeService> upgradeService;
    plat::InjectOptional<IStatCounter> statCounter;

    plat::Ref<IDiceUpgradeService> DiceUpgradeService() const override { return upgradeService.Get(); }
    plat::Ref<IStatCounter> StatCounter() const override { return statCounter.Get(); }
    const IFortunesFavor* Restriction() const override { return restriction_.get(); }
    bool InvertRestriction() const override { return invertRestriction_; }
    const DiceBoxArgs::Excluded& IsExcluded() const override { return isExcluded_; }

    void Add(plat::Ref<IDiceBoxItem> item);
    void Clear();
    void SetRestrictions(std::shared_ptr<const IFortunesFavor> restriction, bool invert,
                         DiceBoxArgs::Excluded isExcluded);
    void SetSortingPreset(DiceSortingPreset preset, bool forceNoInvert);
    void SetSortingParams(const DiceSortingKeys& keys);
    void Refresh(bool forceSort);
    void GetSortedItems(DiceBoxItems& result) const;
    void ClearCache(const plat::Ref<IDiceBoxItem>& item);

    const DiceSortingKeys& Sorting() const { return sorting_; }
    DiceSortingPreset CurrentPreset() const { return currentPreset_; }
    bool InvertOrder() const { return invertOrder_; }
    float LastTotalHeight() const { return lastTotalHeight_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnPreset(DiceSortingPreset preset);
    void Install(const DiceSortingKeys& keys);
    void Sort();
    void Layout();
    float PlaceGroup(const DiceBoxItems& group, float y);
    DiceSortValues ValuesOf(const plat::Ref<IDiceBoxItem>& item);

    DiceSortingKeys sorting_;
    DiceBoxItems allItems_;
    bool isOrderDirty_ = true;
    bool blockPositionRefresh_ = false;
    float lastTotalHeight_ = 0;
    std::map<const IDiceBoxItem*, int> cachedPowerValues_;
    std::map<const IDiceBoxItem*, std::int32_t> cachedNames_;
    DiceSortingPreset currentPreset_ = DiceSortingPreset::Element;
    bool invertOrder_ = false;
    std::shared_ptr<const IFortunesFavor> restriction_;
    bool invertRestriction_ = false;
    DiceBoxArgs::Excluded isExcluded_;
};

}  // namespace Harrowdel
