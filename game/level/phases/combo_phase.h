// Four to six dice of one face: a combo, announced and applied.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class ComboPhase : public Phase, public virtual IComboPhase {
  public:
    AnimatedTextTemplate text;
    bool swordComboAttacks = false;
    ComboMod attacks;
    float reHighlightDelay = 0.0f;
    float reHighlightEndDelay = 0.0f;
    ComboMod sword;
    ComboMod shield;
    ComboMod star;
    ComboMod lightning;
    ComboMod spiral;
    SoundClipPtr fourSound;
    SoundClipPtr fiveSound;
    SoundClipPtr sixSound;

    const AnimatedTextTemplate& Text() const override { return text; }
    const ComboMod* ModOfType(FaceType type) const override;
    const ComboMod& Attacks() const override { return attacks; }
    const ComboMod& Sword() const override { return sword; }
    const ComboMod& Shield() const override { return shield; }
    const ComboMod& Star() const override { return star; }
    const ComboMod& Spiral() const override { return spiral; }
    const ComboMod& Lightning() const override { return lightning; }
    bool SwordComboAttacks() const override { return swordComboAttacks; }
    SoundClipPtr GetSound(int comboSize) const override {
        return comboSize == 6 ? sixSound : comboSize == 5 ? fiveSound : fourSound;
    }
    float ReHighlightDelay() const override { return reHighlightDelay; }
    float ReHighlightEndDelay() const override { return reHighlightEndDelay; }
};

}  // namespace Harrowdel
