// The executor of a die's skill, as the dice examiner and the auto-play roller drive it: readied on a charged die,
// fed the finger's targets, fired on release, answering through a promise whether the skill acted.
#pragma once

#include <vector>

#include "framework/engine/highlightable.h"
#include "game/data/executor.h"
#include "game/dice/dice_view.h"
#include "game/dice/player_skill.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/touch_targeting.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IPlayerSkillExecutor : public virtual IExecutor {
  public:
    // Prepares the die's skill and starts following touches.
    virtual void Ready(const plat::Ref<IDiceView>& dice) = 0;
    // Fills result with what the board highlights while the die is held; with extras, every tile of a wide occupant.
    virtual void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) = 0;
    virtual plat::Ref<IDiceView> Dice() const = 0;
    // Fires at the current target; true once the skill has acted, false when it was cancelled.
    virtual plat::Ref<plat::Promise<bool>> Fire() = 0;
    virtual bool Firing() const = 0;
    virtual void Cancel() = 0;
    virtual bool ClearArrowOnRelease() const = 0;
    virtual bool SkipUnhighlight() const = 0;
};

// A skill aimed at the grid or the health bar: it follows the finger over the tiles.
class IPlayerTileSkillExecutor : public virtual IPlayerSkillExecutor,
                                 public virtual IOnTouchMove<ITileView>,
                                 public virtual IOnTouchHold<ITileView> {};

// A skill aimed at another die.
class IPlayerDiceSkillExecutor : public virtual IPlayerSkillExecutor,
                                 public virtual IOnTouchMove<IDiceView>,
                                 public virtual IOnTouchHold<IDiceView> {};

using PlayerSkillExecutorProvider = IExecutorProvider<IPlayerSkillExecutor, IPlayerSkill>;

}  // namespace Harrowdel
