/*
 * Registers the tutorial phase with the reflection layer as a Phase.
 */
#include "game/level/phases/tutorial_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(TutorialPhase, Phase);

}  // namespace Harrowdel
