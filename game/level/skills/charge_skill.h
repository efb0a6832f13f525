// The charge skill, "Fortune" in its texts: aimed at a teammate whose skill is not yet full, the firing die gives up
// its own charge and fills the teammate's indicator by a share of its maximum; a full one lights the teammate at once.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/util/rlist_wrapper.h"
#include "game/highlight/highlighter.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/skills/grid_skill_executor.h"

namespace Harrowdel {

class IChargeSkillLevel {
  public:
    virtual ~IChargeSkillLevel() = default;
    // A share of the target indicator's maximum.
    virtual float ChargePercentage() const = 0;
    virtual SoundClipPtr ChargeSfx() const = 0;
    virtual SoundClipPtr ChargeFullSfx() const = 0;
};
struct ChargeSkillLevel : PlayerSkillLevel, IChargeSkillLevel {
    float chargePercentage = 0.0f;
    SoundClipPtr chargeSfx;
    SoundClipPtr chargeFullSfx;
    float ChargePercentage() const override { return chargePercentage; }
    SoundClipPtr ChargeSfx() const override { return chargeSfx; }
    SoundClipPtr ChargeFullSfx() const override { return chargeFullSfx; }
};
using ChargeSkillLevelWrapper = kestrel::util::RListWrapper<ChargeSkillLevel>;

class IChargeSkill : public virtual IGridTargetingSkill {};

class ChargeSkill : public GridTargetingSkillOf<ChargeSkillLevel>, public virtual IChargeSkill {
  public:
    std::string TextName() const override { return "Fortune"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
};

class ChargeSkillExecutor : public PlayerSkillExecutor<IChargeSkill, IDiceView> {
  public:
    plat::Inject<LevelDiceViews> allDice;
    plat::Inject<IDiceOutliner> diceOutliner;
    plat::Inject<ISkillChargeIndicators> skillChargeIndicators;
    plat::Inject<IHighlighter> highlighter;
    plat::Inject<kestrel::audio::IAudioPlayer> audioPlayer;

    // The board dimming stays on for the charge while the target is good.
    bool SkipUnhighlight() const override;
    bool AutomaticUncharge() const override { return false; }
    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override;
    void Move(plat::Ref<IDiceView> value) override;
    void Hold(plat::Ref<IDiceView> value, float holdTime) override;

    // The indicator's value after the gift, before the indicator clamps it.
    int ChargeResult(const ISkillChargeIndicator& indicator) const;
    // The same from the indicator's value and maximum: the share of the maximum rounds halves to even.
    static int ChargeResult(int value, int max, float share);

  protected:
    bool ValidTarget(const plat::Ref<IDiceView>& die) override;
    void ExecuteSkill() override;

  private:
    bool Valid(const plat::Ref<IDiceView>& die) const;
    void HoldOrMove(const plat::Ref<IDiceView>& die);
    void OnCharge();
    void OnChargeCompleted(bool full);
    void PlaySound(const SoundClipPtr& sound);
};

}  // namespace Harrowdel
