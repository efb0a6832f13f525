/*
 * Adds the level and fixed-roll verbs to a scenario's driver, then answers questions about the
 * running level through its injection binder. Each query looks the level context up afresh, so no
 * level is held between calls. The two yes-or-no queries give false without a level; the other two
 * need one.
 */
#include "tests/scenarios/level_scenario.h"

#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/phases/phase_switcher.h"
#include "platform/scene/game_object.h"
#include "tools/drive/fixed_roll.h"
#include "tools/drive/level_play.h"
#include "tools/drive/level_verbs.h"

namespace Harrowdel {

LevelScenario::LevelScenario(const std::string& tag, glm::ivec2 window) : ScenarioGame(tag, "en", "", window) {
    Drive::AddLevelVerb(*host_, *driver_, game_->Assets());
    Drive::AddFixedRollVerbs(*driver_);
    verbs_ = {Drive::LevelVerb(), Drive::FacesVerb(), Drive::CriticalVerb()};
}

plat::InjectionBinder& LevelScenario::Level() {
    return Drive::LevelContextNow(*host_)->Injection();
}

bool LevelScenario::RollAwaited() {
    auto context = Drive::LevelContextNow(*host_);
    // No level counts as not waiting, so a test can poll this before the level appears.
    if (!context) return false;
    auto roller = context->Injection().TryGetInstance<ISwipeRoller>();
    return roller && Drive::RollAwaited(context->Injection(), *roller);
}

bool LevelScenario::InRollPhase() {
    auto context = Drive::LevelContextNow(*host_);
    // The typed empty reference gives both branches one type and makes the result false without a
    // level.
    auto switcher = context ? plat::Cast<PhaseSwitcher>(context->Injection().TryGetInstance<IPhaseSwitcher>())
                            : plat::Ref<PhaseSwitcher>();
    return switcher && plat::Cast<IRollPhase>(switcher->CurrentPhase());
}

plat::Ref<IDiceView> LevelScenario::Die(const std::string& name) {
    // An unreadable entry is skipped before its name is touched; of dice sharing a name, the first
    // wins.
    for (const auto& die : Level().GetInstance<ISwipeRoller>()->Rollables())
        if (die.IsReadable() && die->GameObject().Name() == name) return die;
    return {};
}

}  // namespace Harrowdel
