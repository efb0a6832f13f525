// The small indicator above a monster with statuses: the total of its buffs and the total of its debuffs.
#pragma once

#include "game/effects/effect_component.h"
#include "game/level/core/monster_view.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

// Needs Initialize with a valid monster before it shows anything. The object and text references
// may be left unset, since the code tests them before use; a missing one only drops its own part
// of the display.
class MonsterStatusIndicator : public plat::Component {
  public:
    plat::Ref<EffectComponent> showEffect;
    plat::Ref<EffectComponent> hideEffect;
    plat::Ref<EffectComponent> buffEffect;
    plat::Ref<plat::GameObject> buffRoot;
    plat::Ref<plat::Text> buffCounter;
    plat::Ref<plat::Text> buffCounterShadow;
    plat::Ref<plat::GameObject> debuffRoot;
    plat::Ref<plat::Text> debuffCounter;
    plat::Ref<plat::Text> debuffCounterShadow;

    void Initialize(plat::Ref<IMonsterView> monster);
    bool UseBuffEffect() const { return useBuffEffect_; }
    void SetUseBuffEffect(bool use) { useBuffEffect_ = use; }
    bool IsVisible() const { return isVisible_; }
    // Counts requests that passed the useBuffEffect_ switch, also when buffEffect is unset and
    // nothing plays.
    int BuffPlays() const { return buffPlays_; }

  protected:
    void OnDisable() override;

  private:
    void OnStatusesChanged();
    void PlayBuff();
    void Show();
    void Hide();

    plat::Ref<IMonsterView> monster_;
    // Set as soon as Show begins, before its effect ends, so further status changes don't restart
    // the show effect.
    bool isVisible_ = false;
    bool useBuffEffect_ = false;
    int buffPlays_ = 0;
};

}  // namespace Harrowdel
