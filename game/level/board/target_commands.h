// The commands of the target and skill-charge signals: the yellow outline on the targeted monster, and a die's
// skill charge indicator with its charged particles.
#pragma once

#include "game/level/core/battle_rules.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/occupant_creator.h"
#include "platform/core/color.h"
#include "platform/inject/command_binder.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class TargetCommand : public plat::Command {
  public:
    static constexpr plat::Color TargetColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr float TargetIntensity = 0.4f;

    plat::Inject<IOutliner> outliner;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<IGridController> gridController;
    plat::Inject<IBattleRules> battleRules;

    void Execute(const MonsterWrapper& target);
};

class SkillChargedCommand : public plat::Command {
  public:
    plat::Inject<ISkillChargeIndicators> chargeIndicators;

    void Execute(const SkillChargePayload& payload);
};

}  // namespace Harrowdel
