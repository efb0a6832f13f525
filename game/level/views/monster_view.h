// A monster on the grid: its view and its in-level model. It answers the monster-settings questions with the
// template's overrides and its statuses applied, holds its health and armour in the frame's bars, shows whether it
// can attack and whether it is stunned, and records the health-triggered skills that have fired.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/engine/overriding.h"
#include "framework/io/resource_manager.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/monster_skill.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/views/monster_status_indicator.h"
#include "game/level/views/tile_occupant_view.h"
#include "platform/scene/routine.h"
#include "platform/world/particle_renderer.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

// The monster's sprite renderers, listed with the template so that nothing searches the hierarchy at run time.
class MonsterViewRenderers : public plat::Component {
  public:
    std::vector<plat::Ref<plat::SpriteRenderer>> renderers;
    std::vector<plat::Ref<plat::SpriteRenderer>> bodyRenderers;

    const std::vector<plat::Ref<plat::SpriteRenderer>>& Renderers() const { return renderers; }
    const std::vector<plat::Ref<plat::SpriteRenderer>>& BodyRenderers() const { return bodyRenderers; }
    std::shared_ptr<plat::render::Material> GetOriginalMaterial(const plat::Ref<plat::SpriteRenderer>& renderer) const;
    void Refresh();
    static bool AreEqual(const std::vector<plat::Ref<plat::SpriteRenderer>>& a,
                         const std::vector<plat::Ref<plat::SpriteRenderer>>& b);

  protected:
    void Awake() override;

  private:
    std::map<const void*, std::shared_ptr<plat::render::Material>> originals_;
};

class MonsterView : public TileOccupantView, public virtual IMonsterView {
  public:
    // Asked for the current attackers when a stun ends.
    plat::InjectOptional<IBattleRules> BattleRules;
    // Loads the status indicator's template.
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    // Gives the countdown effect a dice boss plays when it spawns.
    plat::InjectOptional<IMonsterSkillChargingPhase> MonsterSkillChargingPhase;
    // Asks a dice boss's skill whether its counter may run.
    plat::InjectOptional<MonsterSkillExecutorProvider> MonsterSkillProvider;
    kestrel::engine::OverridingInt health;
    kestrel::engine::OverridingInt armor;
    plat::Ref<plat::GameObject> bodyParts;
    std::vector<plat::Ref<plat::GameObject>> stunnedParticlesContainers;

    // IMonsterView
    plat::Event<>& StatusesChanged() override { return statusesChanged_; }
    int InitialHealthValue() override { return InitialHealth() * SingleHeartDamage(); }
    int MaxHealth() override;
    int MaxArmor() override;
    int Shields() override;
    int UnmodifiedAttackStrength() const override { return MonsterSettings()->AttackStrength(); }
    const std::vector<plat::Ref<plat::SpriteRenderer>>& Renderers() override { return RendererLists().Renderers(); }
    const std::vector<plat::Ref<plat::SpriteRenderer>>& BodyRenderers() override {
        return RendererLists().BodyRenderers();
    }
    bool CanAttack() const override { return canAttack_; }
    void SetCanAttack(bool canAttack) override;
    void Attack() override { Play(OccupantAnimation::Strike); }
    void Refresh(bool canAttack) override;
    void Invoke(const IHealthSkillInvocation* skill) override { healthSkills_[skill] = true; }
    bool IsInvoked(const IHealthSkillInvocation* skill) const override;
    void SetBodyOverrideMaterial(std::shared_ptr<plat::render::Material> material) override {
        SetBodyOverrideMaterial(std::move(material), -1);
    }
    void SetBodyOverrideMaterial(std::shared_ptr<plat::render::Material> material, int rendererIndex) override;
    void GetStatuses(std::vector<plat::Ref<IMonsterStatus>>& result) const override { result = statuses_; }
    void SetStatuses(const std::vector<plat::Ref<IMonsterStatus>>& statuses) override;
    void AddStatus(plat::Ref<IMonsterStatus> status) override;
    void OnReachedGroundZero() override {}
    void OnExecuteSkill(plat::Ref<IEffector>, plat::Ref<IEffect>) override {}

    // IMonsterSettings
    int AttackRange() const override { return MonsterSettings()->AttackRange(); }
    bool Melee() const override { return MonsterSettings()->Melee(); }
    int AttackStrength() const override;
    int InitialHealth() const override { return health.GetValue(MonsterSettings()->InitialHealth()); }
    int InitialArmor() const override { return armor.GetValue(MonsterSettings()->InitialArmor()); }
    int BaseThreatLevel() const override { return MonsterSettings()->BaseThreatLevel(); }
    plat::Ref<IEffect> AttackEffect() const override { return MonsterSettings()->AttackEffect(); }
    plat::Ref<IEffect> AttackSupportEffect() const override { return MonsterSettings()->AttackSupportEffect(); }
    plat::Ref<IEffect> AttackFriendly() const override { return MonsterSettings()->AttackFriendly(); }
    bool Ranged() const override { return MonsterSettings()->Ranged(); }
    bool IgnoreLevelEnd() const override { return MonsterSettings()->IgnoreLevelEnd(); }
    bool NightmareException() const override { return MonsterSettings()->NightmareException(); }
    bool IsDiceBoss() const override { return MonsterSettings()->IsDiceBoss(); }
    void GetHealthSkillInvocations(std::vector<const IHealthSkillInvocation*>& result) const override;

    // Occupant view overrides.
    int Health() override;
    void SetHealth(int value) override;
    int Armor() override;
    void SetArmor(int value) override;
    bool Silenced() const override;
    plat::Ref<plat::GameObject> BodyParts() override;
    void Examined(bool examine) override;
    bool CanBeStunned(StunCause cause) const override { return TileOccupantView::CanBeStunned(cause); }

    const std::vector<plat::Ref<plat::GameObject>>& StunnedParticlesContainers() const {
        return stunnedParticlesContainers;
    }
    plat::Ref<IMonsterSettings> MonsterSettings() const;
    int MaxSortingOrder();
    static constexpr const char* StatusIndicatorTemplate = "templates/level/monster_status_indicator";
    virtual plat::Transform* StatusIndicatorParent();
    // Hands the new indicator the monster to follow; the titan's view also switches its buff effect on.
    virtual void InitializeStatusIndicator(MonsterStatusIndicator& indicator);
    plat::Ref<plat::GameObject> StatusIndicator() const { return statusIndicator_; }
    void RefreshStatusIndicator();
    int AttackPoseRoutines() const { return attackPoses_; }

  protected:
    void OnStun(bool stunned, StunCause cause) override;
    void OnDisable() override;
    MonsterViewRenderers& RendererLists();

  private:
    void SetAnimatorBool(int hash, bool value);
    void StartBossCountdown();
    plat::Routine AttackPoseAfter(float wait);

    mutable plat::Ref<IMonsterSettings> cachedSettings_;
    bool canAttack_ = false;
    bool couldAttack_ = false;
    mutable std::map<const IHealthSkillInvocation*, bool> healthSkills_;
    std::vector<plat::Ref<IMonsterStatus>> statuses_;
    plat::Ref<plat::GameObject> statusIndicator_;
    plat::Ref<MonsterViewRenderers> cachedRenderers_;
    plat::Event<> statusesChanged_;
    int attackPoses_ = 0;
};

// Places the stun particles in the monster's stun containers.
template <class T>
class MonsterMediator : public TileOccupantMediator<T> {
  public:
    // The in-game settings' stun particle templates; a monster template may also carry its own in its containers.
    plat::InjectOptional<std::vector<plat::Ref<plat::GameObject>>> StunParticles{"StunParticles"};

    void OnRegister() override {
        TileOccupantMediator<T>::OnRegister();
        auto& view = *this->view;
        if (!StunParticles || StunParticles->empty()) return;
        for (auto& container : view.StunnedParticlesContainers()) {
            if (!container) continue;
            for (auto& particles : *StunParticles) {
                if (!particles) continue;
                plat::CloneOptions options;
                options.parent = &container->Transform();
                auto copy = particles->Clone(options);
                if (auto renderer = copy->GetComponentInChildren<plat::ParticleSystemRenderer>(true))
                    renderer->sortingOrder = view.MaxSortingOrder();
                copy->Transform().SetLocalPosition(glm::vec3(0.0f));
            }
            container->SetActive(false);
        }
    }
};

class MonsterViewMediator : public MonsterMediator<MonsterView> {};

}  // namespace Harrowdel
