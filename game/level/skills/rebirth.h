// Rebirth: shields now and a pending heal. If shield points are left when the turn's shields would expire (or when
// the level is won), they are spent and the player heals a share of the maximum health; if the monsters break them
// first, the pending decoration goes with its failure sound and nothing follows.
#pragma once

#include <string>

#include "framework/engine/audio_player.h"
#include "framework/io/resource_handle.h"
#include "framework/util/rlist_wrapper.h"
#include "game/data/level_meta.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/skills/defensive_skill_executor.h"

namespace Harrowdel {

class IRebirthLevel {
  public:
    virtual ~IRebirthLevel() = default;
    // Shield points in units of the team's defence.
    virtual int GainArmor() const = 0;
    // A share of the maximum health, healed when the rebirth comes.
    virtual float GainHealth() const = 0;
};
struct RebirthLevel : PlayerSkillLevel, IRebirthLevel {
    int gainArmor = 0;
    float gainHealth = 0.0f;
    int GainArmor() const override { return gainArmor; }
    float GainHealth() const override { return gainHealth; }
};
using RebirthLevelWrapper = kestrel::util::RListWrapper<RebirthLevel>;

class IRebirth : public virtual IPlayerSkill {
  public:
    virtual plat::Ref<Effect> GainHealthEffect() const = 0;
    virtual plat::Ref<Effect> GainArmorEffect() const = 0;
    virtual plat::Ref<plat::GameObject> RebirthPending() = 0;
    virtual SoundClipPtr SustainAudio() const = 0;
    virtual SoundClipPtr FailureAudio() const = 0;
};

class Rebirth : public PlayerSkillOf<RebirthLevel>, public virtual IRebirth {
  public:
    std::string TextName() const override { return "Rebirth"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    plat::Ref<Effect> GainHealthEffect() const override;
    plat::Ref<Effect> GainArmorEffect() const override;
    plat::Ref<plat::GameObject> RebirthPending() override;
    SoundClipPtr SustainAudio() const override { return sustainAudio; }
    SoundClipPtr FailureAudio() const override { return failureAudio; }

    EffectHandle gainHealthEffect;
    EffectHandle gainArmorEffect;
    kestrel::io::PrefabHandle<> rebirthPending;
    SoundClipPtr sustainAudio;
    SoundClipPtr failureAudio;
};

class RebirthExecutor : public DefensiveSkillExecutor<IRebirth>, public PhaseInterceptor {
  public:
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<PhaseSignals> phases;
    plat::Inject<LevelMeta> levelMeta;
    plat::InjectOptional<ITargeting> targeting;

    // At the start of the shields-deactivation or win phase: hold the phase until the rebirth is done.
    void OnPhase(const plat::Ref<IPhase>& phase);
    plat::Ref<plat::IPromise<>> Intercept() override;

    bool Pending() const { return pending_; }

  protected:
    void ExecuteSkill() override;

  private:
    void Grant();
    bool pending_ = false;
};

}  // namespace Harrowdel
