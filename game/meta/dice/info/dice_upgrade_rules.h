// The rules by which the dice info dialog improves a die: which action button it offers and when it is enabled, what
// each action costs, and how the die's record and its view change. The dialog's mediator runs the payments and the
// presentations; everything here is arithmetic on the die, its record and the player.
#pragma once

#include <memory>

#include "game/data/dice_progression.h"
#include "game/data/resources.h"
#include "game/dice/dice_info_dialog.h"

namespace Harrowdel {

class Dice;
class IDiceView;
class Player;

namespace DiceUpgradeRules {

// Modes where the die counts as the player's for the shard meter's target.
bool IsUnlocked(DiceInfoMode mode);

// The progression entry of the level after the die view's, or null at the last level.
const DiceLevel* NextLevel(const IDiceView& dice);
// The progression entry of the evolution after the die view's, or null at the last evolution.
const DiceEvolution* NextEvo(const IDiceView& dice);

// Diamonds that pay for a gold shortfall: the quotient in single precision, raised to 1, rounded up.
int RequiredDiamonds(int missingGold, float goldPerDiamond);
// What a level-up costs when the gold is short: all the player's gold plus the diamonds for the rest.
GameResources TotalLevelUpCost(int gold, int levelCost, float goldPerDiamond);
// The shortfall itself: the missing gold and its price in diamonds.
GameResources MissingResources(int gold, int levelCost, float goldPerDiamond);

enum class LevelUpKind {
    Hidden,   // no level-up in this mode
    LevelUp,  // levels up with gold
    Claim,    // closes with the default close action
    Hunt,     // closes with "hunt"
};

struct LevelUpButton {
    LevelUpKind kind = LevelUpKind::Hidden;
    bool shown = false;
    bool interactable = false;
    bool priceShown = false;
    // The die stands at the player's level: the player-level panel shows instead of the price.
    bool capped = false;
    int price = 0;
    // The level the panel asks for.
    int capLevel = 0;
    bool diamondIndicator = false;
    bool closeButtonShown = true;
};

struct LevelUpInputs {
    DiceInfoMode mode = DiceInfoMode::Info;
    bool owned = false;
    int gold = 0;
    int diamonds = 0;
    int playerLevel = 1;
    // Diamonds of the largest pack the shop sells; a shortfall they could cover keeps the button on.
    int diamondsAvailableToPurchase = 0;
    float goldPerDiamond = 1.0f;
};

LevelUpButton LevelUpButtonState(const IDiceView& dice, const LevelUpInputs& in);

struct EvolveButton {
    bool shown = false;
    bool interactable = false;
    bool canEvolve = false;
    bool canLevelWithShards = false;
    // The evolve label ("CraftDice" in mode Craft, else "Evolve"); otherwise the shard level-up label shows.
    bool evolveLabel = true;
    bool craftLabel = false;
    bool craftPriceShown = false;
    int craftPrice = 0;
    // The shards still to gather before the button does something, when shards are what holds it back; 0 otherwise.
    int shardsMissing = 0;
    // The player level a fully evolved die waits for when its shards would level it up; 0 otherwise.
    int playerLevelNeeded = 0;
};

EvolveButton EvolveButtonState(const IDiceView& dice, DiceInfoMode mode, const Dice* record, int playerLevel,
                               int craftingCost);

// What a tap on the evolve button does.
enum class EvolveAction { None, Craft, Evolve, LevelUpWithShards };
EvolveAction EvolveClick(const IDiceView& dice, DiceInfoMode mode, bool craftAllowed);

// The shards the dialog's meter counts towards.
int ShardMeterTarget(const IDiceView& dice, DiceInfoMode mode);

// Level + 1 on record and view.
void ApplyLevelUp(Dice& record, IDiceView& dice);
// Pays the next level with the record's shards and levels up; false, and nothing changed, when they fall short.
bool LevelUpWithShards(Dice& record, IDiceView& dice);
// Pays the next evolution with the record's shards and stores the view's new evolution in the record (a record
// below the die's start evolution would otherwise pay for one step and store another). False, and nothing changed,
// at the last evolution or when the shards fall short.
bool Evolve(Dice& record, IDiceView& dice);
// The die joins the collection at its start evolution, paying the summoning shards from the record.
void ApplyCraft(Dice& record, const IDiceView& dice);

}  // namespace DiceUpgradeRules

}  // namespace Harrowdel
