// Bash: a heavy blow at one monster of the front row, with whatever spills onto its neighbours.
#pragma once

#include "game/level/skills/area_attack.h"

namespace Harrowdel {

class IBash : public virtual IAreaAttack {};

struct BashLevel : AreaAttackLevel {};
using BashLevelWrapper = kestrel::util::RListWrapper<BashLevel>;

class Bash : public AreaAttackOf<BashLevel>, public virtual IBash {
  public:
    std::string TextName() const override { return "Bash"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
};

// Aimed only at the front row.
class BashExecutor : public AreaAttackExecutor<IBash> {
  public:
    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override {
        FrontRowTargets(result, includeExtras);
    }
};

}  // namespace Harrowdel
