/*
 * Turns the cards' state into plain numbers, sorts them stage by stage and places the result in
 * rows, owned dice above the divider and locked ones below. A tap in the sorting menu dispatches a
 * preset; the organizer turns it into keys, re-sorts, and pushes the resulting direction back to
 * the menu. Adding cards, changing restrictions or installing keys merely marks the order dirty,
 * so nothing moves until Refresh runs. Power values and name hashes are cached by card pointer,
 * and a changed power needs ClearCache before the next sort.
 */
#include "game/meta/dice/box/dice_box_organizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/dice/dice_view.h"
#include "game/meta/dice/upgrade/dice_upgrade_service.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_RECORD(DiceBoxSortingMenu::Entry, button, image, notSelectedColor);
PLAT_REGISTER(DiceBoxSortingMenu, kestrel::engine::EngineComponent, buttons, selectedScale);
PLAT_REGISTER(DiceBoxOrganizer, kestrel::engine::EngineComponent, divider, leftPadding, topPadding, bottomPadding,
              columnSpacing, rowSpacing, menu);

// The flag in each key means ascending. With i false, Element gives element ascending, then
// evolution and power descending; with i true all three flags flip.
DiceSortingKeys PresetSortingKeys(DiceSortingPreset preset, bool i) {
    switch (preset) {
        case DiceSortingPreset::Element:
            return {{DiceSortingMode::Element, !i}, {DiceSortingMode::Evolution, i}, {DiceSortingMode::Power, i}};
        case DiceSortingPreset::Power:
            return {{DiceSortingMode::Power, i}, {DiceSortingMode::Element, !i}, {DiceSortingMode::Evolution, i}};
        case DiceSortingPreset::Evolution:
            return {{DiceSortingMode::Evolution, i}, {DiceSortingMode::Element, !i}, {DiceSortingMode::Power, i}};
    }
    // An empty list is not an error: Refresh replaces it with FallbackSortingKeys.
    return {};
}

// A repeated mode could never change the order, because the cards still tied when it is reached
// already have equal values for it.
DiceSortingKeys WithoutRepeatedModes(const DiceSortingKeys& keys) {
    DiceSortingKeys result;
    for (const DiceSortingKey& key : keys)
        if (std::none_of(result.begin(), result.end(), [&](const DiceSortingKey& k) { return k.first == key.first; }))
            result.push_back(key);
    return result;
}

// Here the element runs descending too, unlike the uninverted Element preset.
DiceSortingKeys FallbackSortingKeys() {
    return {{DiceSortingMode::Element, false}, {DiceSortingMode::Evolution, false}, {DiceSortingMode::Power, false}};
}

int DiceSortValues::Of(DiceSortingMode mode) const {
    switch (mode) {
        case DiceSortingMode::Evolution:
            return evolution;
        case DiceSortingMode::Level:
            return level;
        case DiceSortingMode::Element:
            return element;
        case DiceSortingMode::Power:
            return power;
        case DiceSortingMode::Update:
            return update;
    }
    // An unknown mode makes every card tie, so the next stage decides.
    return 0;
}

std::int32_t DiceNameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    // The unsigned char keeps bytes above 127 from being sign-extended, and the unsigned
    // multiplication wraps modulo 2^32 by definition.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

namespace {

using Index = std::size_t;
using Compare = std::function<std::int64_t(const DiceSortValues&)>;

struct Stage {
    Compare key;
    bool ascending;
};

// Sorts the half-open range [begin, end) of order by one stage, then sorts every run of equal keys
// by the next stage. With element ascending, then evolution descending, cards 0 (element 1,
// evolution 2), 1 (element 0) and 2 (element 1, evolution 3) first become 1 followed by the tied
// pair 0 and 2, and the pair is then ordered 2, 0, giving 1, 2, 0.
void SortStages(std::vector<Index>& order, std::size_t begin, std::size_t end, const std::vector<Stage>& stages,
                std::size_t stage, const std::vector<DiceSortValues>& values) {
    if (stage >= stages.size() || end - begin < 2) return;
    const Stage& current = stages[stage];
    auto first = order.begin() + static_cast<std::ptrdiff_t>(begin);
    auto last = order.begin() + static_cast<std::ptrdiff_t>(end);
    std::sort(first, last, [&](Index a, Index b) { return current.key(values[a]) < current.key(values[b]); });
    // Reversing also turns ties around, which does no harm while a later stage still orders them.
    // Cards equal in every stage, name hash included, have no guaranteed order.
    if (!current.ascending) std::reverse(first, last);
    std::size_t run = begin;
    // The extra pass at i == end closes the last run; the bounds test comes first so that
    // order[end] is not read.
    for (std::size_t i = begin + 1; i <= end; ++i) {
        if (i < end && current.key(values[order[i]]) == current.key(values[order[run]])) continue;
        SortStages(order, run, i, stages, stage + 1, values);
        run = i;
    }
}

}  // namespace

std::vector<std::size_t> SortedOrder(const std::vector<DiceSortValues>& values, const DiceSortingKeys& keys) {
    std::vector<Stage> stages;
    // Descending puts 1 before 0, so allowed cards lead whatever the keys say, and inverting a
    // preset does not move them.
    stages.push_back({[](const DiceSortValues& v) { return std::int64_t(v.allowed ? 1 : 0); }, false});
    for (const DiceSortingKey& key : keys) {
        DiceSortingMode mode = key.first;
        stages.push_back({[mode](const DiceSortValues& v) { return std::int64_t(v.Of(mode)); }, key.second});
    }
    // The hash settles remaining ties, so cards with equal stats keep the same relative order
    // however they were added.
    stages.push_back({[](const DiceSortValues& v) { return std::int64_t(v.nameHash); }, false});
    std::vector<Index> order(values.size());
    for (Index i = 0; i < order.size(); ++i) order[i] = i;
    SortStages(order, 0, order.size(), stages, 0, values);
    return order;
}

// The menu.

void DiceBoxSortingMenu::Start() {
    looks_.assign(buttons.size(), {false, false});
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].button) continue;
        // The button's position is cast to the preset, so the buttons must stand in the order of
        // the DiceSortingPreset values. An empty slot gets no listener but still keeps its number.
        int index = static_cast<int>(i);
        buttons[i].button->onClick.AddListener(this, [this, index] {
            // This shows the tapped preset uninverted; a listening organizer then calls
            // SetCurrentPreset again with the real direction.
            SetCurrentPreset(static_cast<DiceSortingPreset>(index), false);
            onPresetSelected_.Dispatch(static_cast<DiceSortingPreset>(index));
        });
    }
}

// Raises no event, so the organizer can call it while handling a tap without starting another one.
void DiceBoxSortingMenu::SetCurrentPreset(DiceSortingPreset preset, bool invert) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        bool selected = static_cast<int>(i) == static_cast<int>(preset);
        Show(static_cast<int>(i), selected, selected && invert);
    }
}

void DiceBoxSortingMenu::SetNoSelection() {
    for (std::size_t i = 0; i < buttons.size(); ++i) Show(static_cast<int>(i), false, false);
}

bool DiceBoxSortingMenu::IsSelected(DiceSortingPreset preset) const {
    auto i = static_cast<std::size_t>(preset);
    return i < looks_.size() && looks_[i].first;
}

bool DiceBoxSortingMenu::IsInverted(DiceSortingPreset preset) const {
    auto i = static_cast<std::size_t>(preset);
    return i < looks_.size() && looks_[i].second;
}

void DiceBoxSortingMenu::Show(int index, bool selected, bool inverted) {
    auto i = static_cast<std::size_t>(index);
    // The looks can be set before Start has sized the list.
    if (looks_.size() < buttons.size()) looks_.resize(buttons.size(), {false, false});
    looks_[i] = {selected, inverted};
    const Entry& entry = buttons[i];
    if (entry.button) {
        plat::Transform& transform = entry.button->GameObject().Transform();
        transform.SetLocalScale(glm::vec3(selected ? selectedScale : 1.0f));
    }
    if (entry.image) {
        entry.image->SetColour(selected ? glm::vec4(1.0f) : entry.notSelectedColor);
        // The arrow under the label turns over when the order is reversed.
        plat::Transform& arrow = entry.image->GameObject().Transform();
        arrow.SetLocalEulerAngles(glm::vec3(0, 0, inverted ? 180.0f : 0.0f));
    }
}

// The organizer.

void DiceBoxOrganizer::Start() {
    if (menu) menu->OnPresetSelected().AddListener(this, &DiceBoxOrganizer::OnPreset);
}

void DiceBoxOrganizer::OnDestroy() {
    if (menu.IsReadable()) menu->OnPresetSelected().RemoveListener(this, &DiceBoxOrganizer::OnPreset);
    allItems_.clear();
    cachedPowerValues_.clear();
    cachedNames_.clear();
}

// Passing false lets a second tap on the same preset reverse the order.
void DiceBoxOrganizer::OnPreset(DiceSortingPreset preset) {
    SetSortingPreset(preset, false);
    Refresh(true);
}

void DiceBoxOrganizer::Add(plat::Ref<IDiceBoxItem> item) {
    allItems_.push_back(std::move(item));
    isOrderDirty_ = true;
}

// The caches go together with the cards, since a later card could be created at the same address.
// The keys go too, so the next Refresh uses the fallback unless new ones are installed.
void DiceBoxOrganizer::Clear() {
    allItems_.clear();
    sorting_.clear();
    cachedPowerValues_.clear();
    cachedNames_.clear();
    isOrderDirty_ = true;
}

// Sorting does not evaluate the restriction itself; it reads Allowed() from the cards, so their
// state must be up to date before the next Refresh.
void DiceBoxOrganizer::SetRestrictions(std::shared_ptr<const IFortunesFavor> restriction, bool invert,
                                       DiceBoxArgs::Excluded isExcluded) {
    restriction_ = std::move(restriction);
    invertRestriction_ = invert;
    isExcluded_ = std::move(isExcluded);
    isOrderDirty_ = true;
}

// Starting from Element, choosing Power three times without forceNoInvert gives normal, inverted,
// normal.
void DiceBoxOrganizer::SetSortingPreset(DiceSortingPreset preset, bool forceNoInvert) {
    if (preset != currentPreset_ || forceNoInvert)
        invertOrder_ = false;
    else
        invertOrder_ = !invertOrder_;
    currentPreset_ = preset;
    Install(PresetSortingKeys(preset, invertOrder_));
    if (menu) menu->SetCurrentPreset(preset, invertOrder_);
}

void DiceBoxOrganizer::SetSortingParams(const DiceSortingKeys& keys) {
    Install(keys);
    if (menu) menu->SetNoSelection();
}

void DiceBoxOrganizer::Install(const DiceSortingKeys& keys) {
    sorting_ = WithoutRepeatedModes(keys);
    isOrderDirty_ = true;
}

// The order is that of the last sort, with cards added since then at the end.
void DiceBoxOrganizer::GetSortedItems(DiceBoxItems& result) const {
    result = allItems_;
}

// Does not mark the order dirty; a forced Refresh is needed to move the card.
void DiceBoxOrganizer::ClearCache(const plat::Ref<IDiceBoxItem>& item) {
    cachedPowerValues_.erase(item.Get());
}

DiceSortValues DiceBoxOrganizer::ValuesOf(const plat::Ref<IDiceBoxItem>& item) {
    DiceSortValues values;
    values.allowed = item->Allowed();
    plat::Ref<IDiceView> dice = item->Dice();
    auto name = cachedNames_.find(item.Get());
    if (name == cachedNames_.end()) name = cachedNames_.emplace(item.Get(), DiceNameHash(item->Name())).first;
    values.nameHash = name->second;
    // A card without a die keeps zeros for its stats and is placed by its allowed state and name
    // hash.
    if (!dice) return values;
    values.evolution = dice->Evolution();
    values.level = dice->Level();
    values.element = static_cast<int>(dice->Element());
    // A locked die sorts with power 0, and nothing is cached for it, so its power is computed once
    // it is unlocked.
    if (!item->Locked()) {
        auto power = cachedPowerValues_.find(item.Get());
        if (power == cachedPowerValues_.end()) {
            int value = statCounter ? statCounter->GetPowerValue(dice, dice->Level(), dice->Evolution()) : 0;
            power = cachedPowerValues_.emplace(item.Get(), value).first;
        }
        values.power = power->second;
    }
    if (upgradeService) {
        DiceUpgradeArgs status = upgradeService->CheckStatus(item->Name());
        // A possible evolution or summon ranks above a level-up with shards, and that above no
        // upgrade.
        values.update = status.canEvolve || status.canSummon ? 2 : (status.canLevelUpWithShards ? 1 : 0);
    }
    return values;
}

// The values are gathered once up front, so comparisons work on fixed numbers and call no service.
void DiceBoxOrganizer::Sort() {
    std::vector<DiceSortValues> values;
    values.reserve(allItems_.size());
    for (const auto& item : allItems_) values.push_back(ValuesOf(item));
    std::vector<std::size_t> order = SortedOrder(values, sorting_);
    DiceBoxItems sorted;
    sorted.reserve(order.size());
    for (std::size_t index : order) sorted.push_back(allItems_[index]);
    allItems_ = std::move(sorted);
}

// Without a sort, the layout repeats on successive calls until the total height settles. Going
// from 0 to 1200 lays out again next time; a second 1200 blocks further passes until a forced or
// dirty Refresh.
void DiceBoxOrganizer::Refresh(bool forceSort) {
    if (allItems_.empty()) return;
    if (!forceSort && !isOrderDirty_) {
        if (!blockPositionRefresh_) Layout();
        return;
    }
    if (sorting_.empty()) sorting_ = FallbackSortingKeys();
    Sort();
    isOrderDirty_ = false;
    blockPositionRefresh_ = false;
    lastTotalHeight_ = 0;
    Layout();
}

// Measures y downwards from the top and returns the bottom of the last row, or y unchanged for an
// empty group. Four cards of heights 100, 120, 100 and 90 with rowSpacing 10 and y 0 put the
// second row at 130 and return 220.
float DiceBoxOrganizer::PlaceGroup(const DiceBoxItems& group, float y) {
    for (std::size_t row = 0; row * 3 < group.size(); ++row) {
        if (row > 0) y += rowSpacing;
        float x = leftPadding;
        float rowHeight = 0;
        for (std::size_t i = row * 3; i < std::min(group.size(), row * 3 + 3); ++i) {
            auto* rect = dynamic_cast<plat::RectTransform*>(&group[i]->GameObject().Transform());
            float height = group[i]->GetHeight();
            if (rect) {
                rect->SetAnchorMin({0, 1});
                rect->SetAnchorMax({0, 1});
                rect->SetPivot({0, 1});
                // Anchors and pivot are at the top left, where upwards is positive, hence the
                // negated y.
                rect->SetAnchoredPosition({x, -y});
                rect->SetSizeDelta({rect->SizeDelta().x, height});
                x += rect->SizeDelta().x + columnSpacing;
            }
            rowHeight = std::max(rowHeight, height);
        }
        y += rowHeight;
    }
    return y;
}

void DiceBoxOrganizer::Layout() {
    float y = topPadding;
    DiceBoxItems owned;
    DiceBoxItems others;
    // Splitting keeps the sorted order within both groups, so a locked card stays below the owned
    // ones whatever its sort values.
    for (const auto& item : allItems_) (item->Locked() ? others : owned).push_back(item);
    y = PlaceGroup(owned, y);
    if (divider) {
        divider->GameObject().SetActive(!others.empty());
        if (!others.empty()) {
            divider->SetAnchoredPosition({0, -y});
            y += divider->SizeDelta().y;
        }
    }
    if (!others.empty()) y = PlaceGroup(others, y);
    y += bottomPadding;
    if (auto* own = dynamic_cast<plat::RectTransform*>(&GameObject().Transform()))
        own->SetSizeDelta({own->SizeDelta().x, y});
    float larger = std::max(std::fabs(y), std::fabs(lastTotalHeight_));
    // The tolerance scales with the height, about 0.002 at 2000, so float rounding does not count
    // as a change.
    float tolerance = std::max(larger * 1e-6f, std::numeric_limits<float>::min() * 8);
    blockPositionRefresh_ = std::fabs(y - lastTotalHeight_) <= tolerance;
    lastTotalHeight_ = y;
}

}  // namespace Harrowdel
