// Swoop: the die dives down a whole column. The player picks a column; the dive plays from the column's far visible
// tile towards its front tile, which is the epicentre of the attack.
#pragma once

#include "game/level/skills/area_attack.h"

namespace Harrowdel {

class ISwoop : public virtual IAreaAttack {};

struct SwoopLevel : AreaAttackLevel {};
using SwoopLevelWrapper = kestrel::util::RListWrapper<SwoopLevel>;

class Swoop : public AreaAttackOf<SwoopLevel>, public virtual ISwoop {
  public:
    std::string TextName() const override { return "Swoop"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
};

class SwoopExecutor : public AreaAttackExecutor<ISwoop> {
  public:
    // A new object under the column's front tile whose effect target is the column's farthest visible tile.
    GameObjectRef GetTargeter(const plat::Ref<ITileView>& tile);

  protected:
    void ExecuteSkill() override;
    // The target becomes the front tile of the aimed column.
    GameObjectRef modifyTarget(const plat::Ref<ITileView>& tile) override;
    bool ValidDistance(const plat::Ref<ITileView>& tile) override;
    // The visible part of the column, front first.
    void GetAffectedArea(Coordinate location, AffectedArea& result) override;
    void onExecute(const plat::Ref<ITileOccupantView>& occupant, int damage, int healthBefore) override;

  private:
    plat::Routine Dive();
};

}  // namespace Harrowdel
