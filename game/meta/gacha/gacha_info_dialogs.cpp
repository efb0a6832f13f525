/*
 * Fills two gacha screens: the odds of a prepared roll and the haul of an interrupted one. For the
 * odds, DoDirectOpen stores the roll and resets which sections show, then OnPreOpen collects the
 * odds and hands them to Populate, which fills the summaries and one row per die. Rows are pooled
 * and reused, and each Populate in the chain returns false when it has nothing above zero, so that
 * its caller can hide it. For the haul, OnPreOpen writes the stored output into the view, and both
 * the claim button and the back button end in Claim, which may show a level-up before closing.
 */
#include "game/meta/gacha/gacha_info_dialogs.h"

#include <algorithm>

#include "game/dice/dice_badge.h"
#include "game/dice/dice_view.h"
#include "game/meta/gacha/gacha_ui.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(DiceStarOdds, kestrel::engine::EngineComponent, oneStar, twoStar, threeStar, oneStarContainer,
              twoStarContainer, threeStarContainer);
PLAT_REGISTER(SingleShardOdds, kestrel::engine::EngineComponent, shardAmount, icon, odds);
PLAT_REGISTER(ShardOdds, kestrel::engine::EngineComponent, oddsProto, oddsContainer);
PLAT_REGISTER(DiceOdds, kestrel::engine::EngineComponent, thumbnail, element, diceName, oddsContainer);
PLAT_REGISTER(HuntInfoDialog, Dialog, containers, scriptedContainer, diceContainer, shardsContainer, diceStarOdds,
              shardOdds, diceOddsProto);
PLAT_REGISTER(HuntInfoDialogMediator, plat::Component);
PLAT_REGISTER(WyrdlotResultsDialog, Dialog, diceIcon, diceNameLabel, evoRoot, evoStars, shardsRoot, shardsLabel,
              expLabel, goldLabel, claimButton);
PLAT_REGISTER(WyrdlotResultsDialogMediator, plat::Component);

// ---- Odds views ----

bool DiceStarOdds::Populate(const std::map<int, int>& weights, float totalWeight) {
    // The arrays line up with the evolutions, so evolution 1 uses slot 0 and evolution 3 uses slot
    // 2. Keys outside 1 to 3 are never looked up, and a missing key counts as a chance of 0, which
    // hides both the text and its container.
    bool any = false;
    plat::Ref<plat::Text> texts[] = {oneStar, twoStar, threeStar};
    plat::Ref<plat::GameObject> containers[] = {oneStarContainer, twoStarContainer, threeStarContainer};
    for (int evo = 1; evo <= 3; ++evo) {
        auto found = weights.find(evo);
        const float chance = found == weights.end() ? 0.0f : Chance(found->second, totalWeight);
        plat::Ref<plat::Text> text = texts[evo - 1];
        if (text) text->SetText(PercentText(chance));
        SetShown(text, chance > 0.0f);
        SetShown(containers[evo - 1], chance > 0.0f);
        any = any || chance > 0.0f;
    }
    return any;
}

// Reuses the rows already in the container before cloning the prototype, then puts them in order
// of pack size. Returns false for empty weights or when no chance is above 0.
bool ShardOdds::Populate(const std::map<int, int>& weights, float totalWeight) {
    if (oddsProto) oddsProto->GameObject().SetActive(false);
    sortedOdds.clear();
    std::vector<plat::Ref<SingleShardOdds>> reusable;
    if (oddsContainer)
        for (plat::Transform* child : oddsContainer->Children()) {
            plat::Ref<SingleShardOdds> row = child->GameObject().GetComponent<SingleShardOdds>();
            // The prototype may sit in the same container and must not be taken as a row.
            // Collected rows are switched off at once, so those left over when there are fewer
            // packs this time stay hidden.
            if (!row || (oddsProto && row == oddsProto) || !child->GameObject().ActiveSelf()) continue;
            child->GameObject().SetActive(false);
            reusable.push_back(row);
        }
    bool any = false;
    std::size_t next = 0;
    for (const auto& [amount, weight] : weights) {
        plat::Ref<SingleShardOdds> row;
        if (next < reusable.size()) {
            row = reusable[next++];
        } else if (oddsProto && oddsContainer) {
            row = oddsProto->GameObject().Clone<SingleShardOdds>();
            row->GameObject().Transform().SetParent(oddsContainer.Peek(), false);
        }
        // With the pool used up and no prototype or container to clone into, the pack gets no row
        // and does not count towards the result.
        if (!row) continue;
        sortedOdds.push_back(row);
        row->Amount = amount;
        if (row->shardAmount) row->shardAmount->SetText(std::to_string(amount));
        const float chance = Chance(weight, totalWeight);
        if (row->odds) row->odds->SetText(PercentText(chance));
        row->GameObject().SetActive(chance > 0.0f);
        any = any || chance > 0.0f;
    }
    // The comparator reads Amount, so it has to be set on each row before this point.
    std::sort(
        sortedOdds.begin(), sortedOdds.end(),
        [](const plat::Ref<SingleShardOdds>& a, const plat::Ref<SingleShardOdds>& b) { return a->Amount < b->Amount; });
    // Moving each row to the end in ascending order leaves the smallest pack first, whatever
    // sibling order the reused rows had.
    for (auto& row : sortedOdds) row->GameObject().Transform().SetAsLastSibling();
    return any;
}

// The part shared by both kinds of row. Clearing the weights keeps a pooled row from carrying over
// those of its previous die.
void DiceOdds::Prepare(const std::string& name, ElementType elementType, const std::string& thumbnailSprite,
                       const std::string& elementSprite) {
    weights.clear();
    Element = elementType;
    SetSprite(thumbnail, thumbnailSprite);
    SetSprite(element, elementSprite);
    if (diceName) diceName->SetText(name);
}

// Hides every block in the row and shows just the one of type T, cloning the prototype when the
// row has none yet. A pooled row that changes from stars to shards thus keeps its star block
// hidden for later use. Returns null without a container, which both callers turn into false.
template <class T>
T* DiceOdds::CreateWeightInfo(const T& prototype) {
    if (!oddsContainer) return nullptr;
    T* found = nullptr;
    for (plat::Transform* child : oddsContainer->Children()) {
        child->GameObject().SetActive(false);
        if (!found)
            if (plat::Ref<T> block = child->GameObject().GetComponent<T>()) found = block.Get();
    }
    if (!found) {
        plat::Ref<T> copy = prototype.GameObject().template Clone<T>();
        copy->GameObject().Transform().SetParent(oddsContainer.Peek(), false);
        found = copy.Get();
    }
    found->GameObject().SetActive(true);
    return found;
}

bool DiceOdds::PopulateDice(const std::string& name, ElementType elementType, const std::string& thumbnailSprite,
                            const std::string& elementSprite, const DiceStarOdds& starTemplate, const GachaItems& items,
                            float totalWeight) {
    Prepare(name, elementType, thumbnailSprite, elementSprite);
    // Every copy of an outcome counts, and MinEvo counts distinct evolutions, so repeated outcomes do not skew it.
    MinEvo = MinEvoOf(items);
    weights = WeightsByEvolution(items);
    DiceStarOdds* block = CreateWeightInfo(starTemplate);
    return block && block->Populate(weights, totalWeight);
}

bool DiceOdds::PopulateShards(const std::string& name, ElementType elementType, const std::string& thumbnailSprite,
                              const std::string& elementSprite, const ShardOdds& shardTemplate, const GachaItems& items,
                              float totalWeight) {
    Prepare(name, elementType, thumbnailSprite, elementSprite);
    // Zero keeps shard rows out of the later reordering, which looks for a MinEvo of 2 or 3.
    MinEvo = 0;
    weights = WeightsByPack(items);
    ShardOdds* block = CreateWeightInfo(shardTemplate);
    return block && block->Populate(weights, totalWeight);
}

// ---- Odds dialog ----

void HuntInfoDialog::DoDirectOpen(std::shared_ptr<GachaRollInfo> roll) {
    // A null roll counts as not scripted. The sections are switched on again here because Populate
    // only ever hides them, so one hidden for an earlier roll would otherwise stay hidden.
    SetShown(diceOddsProto, false);
    const bool scripted = roll && roll->IsScripted();
    SetShown(scriptedContainer, scripted);
    SetShown(shardsContainer, !scripted);
    SetShown(diceContainer, true);
    roll_ = std::move(roll);
}

// Needs the roll stored by DoDirectOpen, since it decides the row order. The rows are built
// element by element, and dice without outcomes in the odds are skipped.
void HuntInfoDialog::Populate(const IAvailableDice& catalogue, IElements* elements, const GachaOdds& odds,
                              const std::function<std::string(const std::string&)>& thumbnailOf) {
    if (shardOdds && !shardOdds->Populate(odds.shardWeights, odds.totalWeight)) SetShown(shardsContainer, false);
    if (diceStarOdds && !diceStarOdds->Populate(odds.evoWeights, odds.totalWeight)) SetShown(diceContainer, false);
    // Runs before the early return, so rows of an earlier roll disappear even when no new ones can
    // be built.
    for (auto& row : diceOdds_) row->GameObject().SetActive(false);
    if (!diceOddsProto || !containers || !roll_) return;
    std::size_t next = 0;
    std::vector<plat::Ref<DiceOdds>> made;
    std::vector<ElementType> order = elements ? elements->DiceOrder() : std::vector<ElementType>{};
    // Without an element service, or with an empty order from it, this fixed order is used. Dice
    // of an element missing from the order get no row.
    if (order.empty())
        order = {ElementType::Fire, ElementType::Water, ElementType::Earth,
                 ElementType::Air,  ElementType::Chaos, ElementType::NoElement};
    const auto byElement = catalogue.DiceByElement();
    for (ElementType type : order) {
        auto group = byElement.find(type);
        if (group == byElement.end()) continue;
        for (const DiceHandle* handle : group->second) {
            const std::string name = handle->DiceName();
            auto items = odds.choices.find(name);
            if (items == odds.choices.end() || items->second.empty()) continue;
            plat::Ref<DiceOdds> row;
            if (next < diceOdds_.size()) {
                row = diceOdds_[next];
            } else {
                row = diceOddsProto->GameObject().Clone<DiceOdds>();
                row->GameObject().Transform().SetParent(containers.Peek(), false);
                diceOdds_.push_back(row);
            }
            ++next;
            const std::string elementSprite = elements ? elements->GetElement(type).Sprite() : std::string();
            const std::string label = Lang ? Lang->Get(name) : name;
            row->GameObject().SetName(name);
            // The first outcome alone decides whether the die shows stars or shards. The matching
            // template must exist, or the row is hidden.
            const bool shown = items->second.front()->NewDice()
                                   ? (diceStarOdds && row->PopulateDice(label, type, thumbnailOf(name), elementSprite,
                                                                        *diceStarOdds, items->second, odds.totalWeight))
                                   : (shardOdds && row->PopulateShards(label, type, thumbnailOf(name), elementSprite,
                                                                       *shardOdds, items->second, odds.totalWeight));
            row->GameObject().SetActive(shown);
            made.push_back(row);
        }
    }
    if (roll_->IsScripted()) return;
    // Pooled rows may still sit where an earlier roll raised them, so the build order is restored
    // before any row is raised.
    for (auto& row : made) row->GameObject().Transform().SetAsLastSibling();
    // Walks backwards because each insertion at index 3 pushes the previous one down, which keeps
    // the matching rows in their relative order. The first three siblings stay in front.
    auto raise = [&](auto test) {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (test(**it)) (*it)->GameObject().Transform().SetSiblingIndex(3);
    };
    if (roll_->boostedElement != ElementType::NoElement) {
        const ElementType boosted = roll_->boostedElement;
        raise([boosted](const DiceOdds& row) { return row.Element == boosted; });
    } else {
        // The later pass ends up on top. Rows A, B, C, D with MinEvo 1, 2, 3, 2 become B, D, A, C
        // after the first pass and C, B, D, A after the second.
        raise([](const DiceOdds& row) { return row.MinEvo == 2; });
        raise([](const DiceOdds& row) { return row.MinEvo == 3; });
    }
}

void HuntInfoDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto close = view->CloseDialogButton()) close->onClick.AddListener(this, [this] { Close(); });
}

// Fills the view before the base class continues the opening. Without a roll the view is left as
// it is.
plat::Ref<plat::Promise<>> HuntInfoDialogMediator::OnPreOpen(bool reshow) {
    if (view->Roll()) {
        GachaOdds odds = CollectOdds(*view->Roll());
        std::map<std::string, std::string> badges;
        // Skips empty outcome lists just as Populate does, so every name it asks for has an entry.
        // The map is captured by reference, which holds because Populate uses the callback only
        // during the call.
        for (const auto& [name, items] : odds.choices)
            if (!items.empty()) badges[name] = items.front()->Sprite();
        plat::Ref<IElements> elements = DiceFeature ? DiceFeature->Elements() : nullptr;
        view->Populate(*AvailableDice, elements.Get(), odds,
                       [&badges](const std::string& name) { return badges[name]; });
    }
    return DialogMediator::OnPreOpen(reshow);
}

// ---- Results dialog ----

void WyrdlotResultsDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (view->claimButton) view->claimButton->onClick.AddListener(this, [this] { Claim(); });
}

plat::Ref<plat::Promise<>> WyrdlotResultsDialogMediator::OnPreOpen(bool reshow) {
    WyrdlotResultsDialog& dialog = *view;
    // Claim sets this flag and disables the canvas group, so both are reset here for the dialog to
    // be usable when it opens again.
    claimed_ = false;
    dialog.CanvasGroup()->SetInteractable(true);
    const Player::GachaOutput& output = dialog.Args();
    const std::string name = output.diceName.value_or("");
    SetSprite(dialog.diceIcon, GachaBadgeOf(*AvailableDice, Resources ? Resources.Get().Get() : nullptr, name));
    // An absent die name becomes an empty label and is not looked up; without a language service
    // the raw name is shown.
    if (dialog.diceNameLabel) dialog.diceNameLabel->SetText(Lang && !name.empty() ? Lang->Get(name) : name);
    // Fewer than one shard means the prize is the die itself, so the stars show instead of the
    // shard count.
    const bool newDice = output.shards < 1;
    SetShown(dialog.evoRoot, newDice);
    SetShown(dialog.shardsRoot, !newDice);
    // An evolution of 2 shows the stars at index 0 and 1 and hides the rest; 0 hides them all.
    for (std::size_t i = 0; i < dialog.evoStars.size(); ++i)
        SetShown(dialog.evoStars[i], static_cast<int>(i) < output.evolution);
    if (dialog.shardsLabel) dialog.shardsLabel->SetText(std::to_string(output.shards));
    if (dialog.expLabel) dialog.expLabel->SetText(std::to_string(output.exp));
    if (dialog.goldLabel) dialog.goldLabel->SetText(std::to_string(output.gold));
    return DialogMediator::OnPreOpen(reshow);
}

void WyrdlotResultsDialogMediator::Claim() {
    // The back button calls Claim directly, so the flag is needed besides the disabled canvas
    // group to stop a second close or level-up dialog.
    if (claimed_) return;
    claimed_ = true;
    WyrdlotResultsDialog& dialog = *view;
    dialog.CanvasGroup()->SetInteractable(false);
    const Player::GachaOutput& output = dialog.Args();
    // The level-up is worked out from the level and experience stored with the roll, not from the
    // player's present state.
    ExperienceLevelUpInfo levelUp =
        Experience->GetLevelUpInfo(output.startLevel, output.startXp, output.exp, output.originalEnergy);
    if (!levelUp.didLevelUp() || !LevelUpDialog) {
        Close(std::string(DefaultCloseAction));
        return;
    }
    // The results dialog stays open under the level-up dialog and closes once that dialog's
    // promise has finished.
    LevelUpDialog->DirectOpen(LevelUpDialogArgs{levelUp, false})->Finally(this, [this] {
        Close(std::string(DefaultCloseAction));
    });
}

}  // namespace Harrowdel
