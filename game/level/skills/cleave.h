// Cleave: one sweep along the whole front row, from its right end, aimed at its left end.
#pragma once

#include "game/level/skills/area_attack.h"

namespace Harrowdel {

class ICleave : public virtual IAreaAttack {};

class ICleaveLevel : public virtual IAreaAttackLevel {};

struct CleaveLevel : AreaAttackLevel, virtual ICleaveLevel {};
using CleaveLevelWrapper = kestrel::util::RListWrapper<CleaveLevel>;

class Cleave : public AreaAttackOf<CleaveLevel>, public virtual ICleave {
  public:
    std::string TextName() const override { return "Cleave"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
};

class CleaveExecutor : public AreaAttackExecutor<ICleave> {
  public:
    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override {
        FrontRowTargets(result, includeExtras);
    }

  protected:
    // The epicentre becomes the right end of the front row; the effects aim at its left end.
    GameObjectRef modifyTarget(const plat::Ref<ITileView>& tile) override;
    // The whole front row, wherever the finger is.
    void GetAffectedArea(Coordinate location, AffectedArea& result) override;
    void onExecute(const plat::Ref<ITileOccupantView>& occupant, int damage, int healthBefore) override;
};

}  // namespace Harrowdel
