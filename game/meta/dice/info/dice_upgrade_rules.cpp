/*
 * Works out what the dice dialog's two upgrade buttons offer and applies the chosen step to a die.
 * NextLevel and NextEvo find the next step for the button states, the meter target, the tap action
 * and the paid upgrades alike, and null from them means there is nothing further to buy. The
 * button functions only read their inputs, so they can be called again after each change.
 * LevelUpWithShards, Evolve and ApplyCraft take shards from the record, while gold and diamonds
 * are only priced here and never deducted.
 */
#include "game/meta/dice/info/dice_upgrade_rules.h"

#include <algorithm>
#include <cmath>

#include "game/data/dice_record.h"
#include "game/dice/dice_view.h"

namespace Harrowdel::DiceUpgradeRules {

bool IsUnlocked(DiceInfoMode mode) {
    switch (mode) {
        case DiceInfoMode::Info:
        case DiceInfoMode::Claim:
        case DiceInfoMode::InGame:
        case DiceInfoMode::Select:
            return true;
        default:
            return false;
    }
}

// Matches on the entry's own level number, not its index, so the list's order does not matter and
// a missing number gives null just as the last level does.
const DiceLevel* NextLevel(const IDiceView& dice) {
    for (const DiceLevel& level : dice.Progression().Levels())
        if (level.Level() == dice.Level() + 1) return &level;
    return nullptr;
}

const DiceEvolution* NextEvo(const IDiceView& dice) {
    for (const DiceEvolution& evolution : dice.Progression().Evolutions())
        if (evolution.Level() == dice.Evolution() + 1) return &evolution;
    return nullptr;
}

// With 250 gold missing at 100 gold per diamond the quotient is 2.5 and the price 3; with 30
// missing, 0.3 is raised to 1. A rate of zero or below also costs 1, which avoids the division.
// Even a shortfall of zero or less costs 1, so callers must first check that gold is really short.
int RequiredDiamonds(int missingGold, float goldPerDiamond) {
    float quotient = goldPerDiamond > 0.0f ? static_cast<float>(missingGold) / goldPerDiamond : 1.0f;
    if (!(quotient >= 1.0f)) quotient = 1.0f;
    return static_cast<int>(std::ceil(quotient));
}

// With 300 gold, a cost of 1000 and 100 gold per diamond, the 700 missing cost 7 diamonds, so the
// result is 300 gold and 7 diamonds.
GameResources TotalLevelUpCost(int gold, int levelCost, float goldPerDiamond) {
    return GameResources(gold, RequiredDiamonds(levelCost - gold, goldPerDiamond));
}

GameResources MissingResources(int gold, int levelCost, float goldPerDiamond) {
    return GameResources(levelCost - gold, RequiredDiamonds(levelCost - gold, goldPerDiamond));
}

LevelUpButton LevelUpButtonState(const IDiceView& dice, const LevelUpInputs& in) {
    LevelUpButton state;
    if (in.mode == DiceInfoMode::InGame || (in.mode == DiceInfoMode::Offer && !in.owned)) return state;
    if (in.mode == DiceInfoMode::Hunt || in.mode == DiceInfoMode::Claim) {
        state.kind = in.mode == DiceInfoMode::Hunt ? LevelUpKind::Hunt : LevelUpKind::Claim;
        state.shown = true;
        state.interactable = true;
        state.closeButtonShown = in.mode == DiceInfoMode::Hunt;
        return state;
    }
    // The count of levels alone is not enough to show the button: NextLevel must also find an
    // entry, because the price is read from it.
    const bool levelsLeft = dice.Level() < static_cast<int>(dice.Progression().Levels().size());
    const bool show = (in.mode == DiceInfoMode::Info || in.mode == DiceInfoMode::Select) && levelsLeft;
    const DiceLevel* next = NextLevel(dice);
    if (!show || !next) return state;
    state.kind = LevelUpKind::LevelUp;
    state.shown = true;
    state.price = next->GoldCost();
    const bool short_ = in.gold < state.price;
    bool can = true;
    // Diamonds the player could still buy count as well, so an enabled button does not prove that
    // the player can pay at once.
    if (short_)
        can = in.diamonds + in.diamondsAvailableToPurchase >=
              TotalLevelUpCost(in.gold, state.price, in.goldPerDiamond).Diamonds();
    // A die at level 5 with a player at level 5 is capped and the panel asks for level 6. The cap
    // disables the button even when the gold suffices.
    state.capped = dice.Level() >= in.playerLevel;
    state.capLevel = in.playerLevel + 1;
    state.interactable = can && !state.capped;
    state.priceShown = !state.capped;
    state.diamondIndicator = short_ && can && dice.Level() < in.playerLevel;
    return state;
}

EvolveButton EvolveButtonState(const IDiceView& dice, DiceInfoMode mode, const Dice* record, int playerLevel,
                               int craftingCost) {
    EvolveButton state;
    const bool owned = record && record->Unlocked();
    const int shards = record ? record->Shards() : 0;
    const DiceLevel* nextLevel = NextLevel(dice);
    const DiceEvolution* nextEvo = NextEvo(dice);
    state.canEvolve = nextEvo && shards >= dice.GetShardCostToNextEvo(owned);
    // Shards pay for levels only once no evolution is left, the same priority that EvolveClick
    // follows.
    state.canLevelWithShards = nextLevel && !nextEvo && shards >= nextLevel->ShardCost() && dice.Level() < playerLevel;
    // An unowned die gets the button only in mode Craft and only with enough shards, so it is
    // never shown disabled there.
    state.shown = (owned && (mode == DiceInfoMode::Info || mode == DiceInfoMode::Select)) ||
                  (!owned && state.canEvolve && mode == DiceInfoMode::Craft);
    if (!state.shown) return state;
    state.interactable = state.canEvolve || state.canLevelWithShards;
    // At most one hint is set. A next evolution costing 20 with 12 shards in hand gives 8 missing;
    // the player level is named only when the shards for the next level are already there.
    if (!state.interactable && mode != DiceInfoMode::Craft) {
        if (nextEvo)
            state.shardsMissing = std::max(0, dice.GetShardCostToNextEvo(owned) - shards);
        else if (nextLevel && shards < nextLevel->ShardCost())
            state.shardsMissing = nextLevel->ShardCost() - shards;
        else if (nextLevel)
            state.playerLevelNeeded = playerLevel + 1;
    }
    state.evolveLabel = !owned || nextEvo;
    state.craftLabel = state.evolveLabel && mode == DiceInfoMode::Craft;
    state.craftPriceShown = mode == DiceInfoMode::Craft;
    state.craftPrice = craftingCost;
    return state;
}

// Picks the action without checking shards; Evolve and LevelUpWithShards check them again before
// changing anything.
EvolveAction EvolveClick(const IDiceView& dice, DiceInfoMode mode, bool craftAllowed) {
    if (craftAllowed && mode == DiceInfoMode::Craft) return EvolveAction::Craft;
    if (NextEvo(dice)) return EvolveAction::Evolve;
    if (NextLevel(dice)) return EvolveAction::LevelUpWithShards;
    return EvolveAction::None;
}

int ShardMeterTarget(const IDiceView& dice, DiceInfoMode mode) {
    // An offered die counts from the evolution it is offered at (0 at the last).
    if (mode == DiceInfoMode::Offer) return dice.GetShardCostToNextEvoFrom(dice.Evolution());
    const DiceLevel* nextLevel = NextLevel(dice);
    // With no record at hand, the mode stands in for ownership. A die with no next level also
    // takes this branch.
    if (!nextLevel || NextEvo(dice)) return dice.GetShardCostToNextEvo(IsUnlocked(mode));
    return nextLevel->ShardCost();
}

// Each side counts up from its own level, so a difference between record and view would remain.
void ApplyLevelUp(Dice& record, IDiceView& dice) {
    record.SetLevel(record.Level() + 1);
    dice.SetLevel(dice.Level() + 1);
}

bool LevelUpWithShards(Dice& record, IDiceView& dice) {
    const DiceLevel* next = NextLevel(dice);
    if (!next || record.Shards() < next->ShardCost()) return false;
    record.SetShards(record.Shards() - next->ShardCost());
    ApplyLevelUp(record, dice);
    return true;
}

bool Evolve(Dice& record, IDiceView& dice) {
    const DiceEvolution* next = NextEvo(dice);
    if (!next || record.Shards() < next->ShardCost()) return false;
    record.SetShards(record.Shards() - next->ShardCost());
    // The view moves first because the record then copies the view's new number.
    dice.SetEvolution(dice.Evolution() + 1);
    record.SetEvolution(dice.Evolution());
    return true;
}

// Does not check the balance: the caller must make sure the record covers the cost, or its shards
// go negative. The view is left as it is.
void ApplyCraft(Dice& record, const IDiceView& dice) {
    const int cost = dice.GetShardCostToNextEvo(false);
    record.SetEvolution(dice.StartEvolution());
    record.SetStartEvo(dice.StartEvolution());
    record.SetShards(record.Shards() - cost);
}

}  // namespace Harrowdel::DiceUpgradeRules
