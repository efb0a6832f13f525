#include "game/level/phases/combo_phase.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(ComboMod, four, five, six);
PLAT_REGISTER(ComboPhase, Phase, text, swordComboAttacks, attacks, reHighlightDelay, reHighlightEndDelay, sword, shield,
              star, lightning, spiral, fourSound, fiveSound, sixSound);

const ComboMod* ComboPhase::ModOfType(FaceType type) const {
    switch (type) {
        case FaceType::Sword:
            return swordComboAttacks ? &attacks : &sword;
        case FaceType::Shield:
            return &shield;
        case FaceType::Star:
            return &star;
        case FaceType::Lightning:
            return &lightning;
        case FaceType::Spiral:
            return &spiral;
        default:
            return nullptr;
    }
}

}  // namespace Harrowdel
