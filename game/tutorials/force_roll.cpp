#include "game/tutorials/force_roll.h"

namespace Harrowdel {

std::vector<std::optional<FaceType>> ShownFaces(const std::vector<plat::Ref<IDiceView>>& dice) {
    std::vector<std::optional<FaceType>> shown;
    shown.reserve(dice.size());
    for (const auto& die : dice) {
        plat::Ref<IFaceView> face = die.IsReadable() ? die->ResultFace() : plat::Ref<IFaceView>();
        shown.push_back(face.IsReadable() ? std::optional<FaceType>(face->Type()) : std::nullopt);
    }
    return shown;
}

std::vector<int> ForceRollHighlights(const IForceRoll& roll, const std::vector<plat::Ref<IDiceView>>& dice) {
    // An explicit roll names its dice itself, so the dice need not be read.
    if (roll.ExplicitDice()) return roll.GetHighlights({});
    return roll.GetHighlights(ShownFaces(dice));
}

}  // namespace Harrowdel
