// The executor of an occupant's skill, as the countdown and skill phases, the damage command, the occupant creator
// and the monster view drive it: occupants set, made ready, executed, the effect played on each, then polled.
#pragma once

#include <vector>

#include "game/data/board_records.h"
#include "game/data/executor.h"
#include "platform/core/object.h"

namespace Harrowdel {

class ITileOccupantView;
class IEffector;

class IMonsterSkillExecutor : public virtual IExecutor {
  public:
    virtual void Execute() = 0;
    // Prepares one firing; kinds that finish later arm their completion test here.
    virtual void SetReady() = 0;
    virtual bool Done() const = 0;
    // Whether the skill's counter may be switched on now.
    virtual bool Enableable() = 0;
    virtual void SetOccupants(const std::vector<plat::Ref<ITileOccupantView>>& occupants) = 0;
    virtual plat::Ref<ITileOccupantView> Occupant() const = 0;
    // Makes the occupant the only one.
    virtual void SetOccupant(const plat::Ref<ITileOccupantView>& occupant) = 0;
    virtual plat::Ref<IMonsterSkill> SkillBase() const = 0;
    // Plays the skill's activate effect on the occupant and hands the playing effect to DoEffect; none without one.
    virtual plat::Ref<IEffector> PlaySkillEffect(const plat::Ref<ITileOccupantView>& occupant) = 0;
    virtual void DoEffect(const plat::Ref<IEffector>& effector) = 0;
    // Due occupants whose executors are of this class fire as one group.
    virtual bool MultiExecute() const = 0;
};

using MonsterSkillExecutorProvider = IExecutorProvider<IMonsterSkillExecutor, IMonsterSkill>;

}  // namespace Harrowdel
