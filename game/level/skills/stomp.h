// Stomp: the die itself leaps onto one monster, turns to it, lands one blow at the effect's target moment and
// goes back to its resting place.
#pragma once

#include "framework/util/tween_settings.h"
#include "game/level/skills/area_attack.h"

namespace Harrowdel {

class IStomp : public virtual IAreaAttack {
  public:
    virtual plat::Ref<Effect> ReturnEffect() const = 0;
    virtual const kestrel::util::Tween& RotateToTween() const = 0;
    virtual const kestrel::util::Tween& RotateBackTween() const = 0;
};

struct StompLevel : AreaAttackLevel {};
using StompLevelWrapper = kestrel::util::RListWrapper<StompLevel>;

class Stomp : public AreaAttackOf<StompLevel>, public virtual IStomp {
  public:
    std::string TextName() const override { return "Stomp"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    plat::Ref<Effect> ReturnEffect() const override;
    const kestrel::util::Tween& RotateToTween() const override { return rotateToTween; }
    const kestrel::util::Tween& RotateBackTween() const override { return rotateBackTween; }

    EffectHandle returnEffect;
    kestrel::util::Tween rotateToTween;
    kestrel::util::Tween rotateBackTween;
};

// Keeps only the frame's targeting: one blow, no rays, no rings.
class StompExecutor : public AreaAttackExecutor<IStomp> {
  protected:
    void ExecuteSkill() override;

  private:
    void Blow();
    void GoHome();
    void Landed();

    plat::Ref<ITileOccupantView> victim;
    GameObjectRef home;
    plat::Ref<plat::IPromise<bool>> blow;
    bool struck = false;
};

}  // namespace Harrowdel
