#include "game/level/phases/highlight_phases.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(DiceHighlightPhase, Phase, highlightDelay, criticalHitPhaseDelay, doubleSwordHighlightDelay,
              doubleSwordIcon, doubleSwordFaceEffect, doubleSwordDiceEffect, highlightSound);
PLAT_REGISTER(SwordsHighlightPhase, Phase);
PLAT_REGISTER(ShieldsHighlightPhase, Phase, shieldEffect, shieldDelay, highlightDuration, highlightSound);

}  // namespace Harrowdel
