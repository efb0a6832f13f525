/*
 * Combines ordinary and scripted outcomes of a roll and looks up scripted dice by name.
 */
#include "game/gacha/gacha_roll.h"

namespace Harrowdel {

const std::vector<std::shared_ptr<GachaRewardItem>>& GachaRollInfo::AllChoices() {
    // Without clearing, repeated calls would accumulate duplicates; earlier returned references
    // see the refill too.
    allChoices_.clear();
    allChoices_.insert(allChoices_.end(), Choices.begin(), Choices.end());
    allChoices_.insert(allChoices_.end(), Scripted.begin(), Scripted.end());
    return allChoices_;
}

bool GachaRollInfo::HasScripted(const std::string& diceName) const {
    for (auto& item : Scripted)
        if (item && item->DiceName() == diceName) return true;
    return false;
}

}  // namespace Harrowdel
