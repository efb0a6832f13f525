#include "game/dice/dice_view.h"

#include "game/dice/available_dice.h"
#include "game/dice/dice_info.h"
#include "game/dice/dice_signals.h"
