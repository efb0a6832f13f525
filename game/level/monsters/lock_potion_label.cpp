/*
 * Writes the number of locks an occupant's skill gives onto a text, once, on waking; a missing
 * occupant, settings, skill or label leaves everything as it was.
 */
#include "game/level/monsters/lock_potion_label.h"

#include <string>

#include "game/data/tile_occupant_settings.h"
#include "game/level/core/occupant_view.h"
#include "game/level/monsters/monster_skills.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(LockPotionLabel, plat::Component, occupantView, label);

void LockPotionLabel::Awake() {
    plat::Component::Awake();
    plat::Ref<ITileOccupantView> occupant =
        occupantView ? occupantView : GameObject().GetComponentInParent<ITileOccupantView>(true);
    plat::Ref<ITileOccupantSettings> settings = occupant ? occupant->Settings() : nullptr;
    plat::Ref<IGiveLocks> giveLocks = settings ? plat::Cast<IGiveLocks>(settings->Skill()) : nullptr;
    // A skill giving 3 locks shows "+3"; a later change of the number is not followed here.
    if (giveLocks && label) label->SetText("+" + std::to_string(giveLocks->Locks()));
}

}  // namespace Harrowdel
