// A monster's view, which is also its in-level model: an occupant view that answers every monster-settings question
// (with template overrides and statuses applied), holds the can-attack state and the statuses, and records which
// health-triggered skills have fired.
#pragma once

#include <memory>
#include <vector>

#include "game/level/core/monster_status.h"
#include "game/level/core/occupant_view.h"
#include "platform/render/material.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

class IEffector;
class IEffect;

class IMonsterView : public virtual ITileOccupantView, public virtual IMonsterSettings {
  public:
    // Raised when the statuses change.
    virtual plat::Event<>& StatusesChanged() = 0;
    // InitialHealth in damage points.
    virtual int InitialHealthValue() = 0;
    virtual int MaxHealth() = 0;
    virtual int MaxArmor() = 0;
    // Icons on the shield bar.
    virtual int Shields() = 0;
    virtual int UnmodifiedAttackStrength() const = 0;
    virtual const std::vector<plat::Ref<plat::SpriteRenderer>>& Renderers() = 0;
    virtual const std::vector<plat::Ref<plat::SpriteRenderer>>& BodyRenderers() = 0;
    virtual bool CanAttack() const = 0;
    virtual void SetCanAttack(bool canAttack) = 0;
    // Plays the strike.
    virtual void Attack() = 0;
    // The per-turn reset: can-attack as given, stun cleared.
    virtual void Refresh(bool canAttack) = 0;
    // Records that a health-triggered skill has fired. The invocations must have been listed first.
    virtual void Invoke(const IHealthSkillInvocation* skill) = 0;
    virtual bool IsInvoked(const IHealthSkillInvocation* skill) const = 0;
    // Null restores the original materials.
    virtual void SetBodyOverrideMaterial(std::shared_ptr<plat::render::Material> material) = 0;
    // One body renderer, or all of them for a negative index.
    virtual void SetBodyOverrideMaterial(std::shared_ptr<plat::render::Material> material, int rendererIndex) = 0;
    virtual void GetStatuses(std::vector<plat::Ref<IMonsterStatus>>& result) const = 0;
    virtual void SetStatuses(const std::vector<plat::Ref<IMonsterStatus>>& statuses) = 0;
    virtual void AddStatus(plat::Ref<IMonsterStatus> status) = 0;
    // The monster has stopped on the front row and stays there.
    virtual void OnReachedGroundZero() = 0;
    // One of the monster's skills has started its effect.
    virtual void OnExecuteSkill(plat::Ref<IEffector> effector, plat::Ref<IEffect> effect) = 0;
};

}  // namespace Harrowdel
