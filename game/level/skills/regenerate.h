// Regenerate: heals back a share of the health lost since the last roll.
#pragma once

#include <string>
#include <vector>

#include "framework/util/rlist_wrapper.h"
#include "game/level/core/game_recorder.h"
#include "game/level/skills/defensive_skill_executor.h"

namespace Harrowdel {

class IRegenerateLevel {
  public:
    virtual ~IRegenerateLevel() = default;
    // A share of the health lost since the last roll.
    virtual float Regenerate() const = 0;
};
struct RegenerateLevel : PlayerSkillLevel, IRegenerateLevel {
    float regenerate = 0.0f;
    float Regenerate() const override { return regenerate; }
};
using RegenerateLevelWrapper = kestrel::util::RListWrapper<RegenerateLevel>;

class IRegenerate : public virtual IPlayerSkill {};

class Regenerate : public PlayerSkillOf<RegenerateLevel>, public virtual IRegenerate {
  public:
    std::string TextName() const override { return "Regenerate"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
};

class RegenerateExecutor : public DefensiveSkillExecutor<IRegenerate> {
  public:
    plat::Inject<IGameRecorder> gameRecorder;

    // The health bar first, then the visible tiles without the half row.
    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override;

  protected:
    void ExecuteSkill() override;
};

}  // namespace Harrowdel
