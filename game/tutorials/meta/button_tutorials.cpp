#include "game/tutorials/meta/button_tutorials.h"

namespace Harrowdel {

ProgressRequirement FortuneTellerTutorialExecutor::RequireLevel() {
    // Without the meta settings the feature never unlocks, and neither does its tutorial.
    return metaSettings.Get() ? metaSettings->FortuneTellerLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
}

plat::Ref<plat::Button> FortuneTellerTutorialExecutor::TutorialButton() {
    return MenuEntryButton(menuContents->FortuneTeller());
}

}  // namespace Harrowdel
