// Fireball: a burst on the aimed tile itself, scorching the tiles around it.
#pragma once

#include "game/level/skills/area_attack.h"

namespace Harrowdel {

class IFireball : public virtual IAreaAttack {};

struct FireballLevel : AreaAttackLevel {};
using FireballLevelWrapper = kestrel::util::RListWrapper<FireballLevel>;

class Fireball : public AreaAttackOf<FireballLevel>, public virtual IFireball {
  public:
    std::string TextName() const override { return "Fireball"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    // The damage next to the epicentre, from the first reduction: "2" or "1-2".
    static std::string NeighbourText(const FireballLevel& record);
};

// The fireball flies at the tile, never at the occupant.
class FireballExecutor : public AreaAttackExecutor<IFireball> {
  protected:
    plat::Ref<plat::GameObject> modifyTarget(const plat::Ref<ITileView>& tile) override {
        return plat::Ref<plat::GameObject>(&tile->GameObject());
    }
};

}  // namespace Harrowdel
