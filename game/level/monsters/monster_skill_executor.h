// The frame every monster skill's executor shares: the occupants that fire together and a completion test, driven in
// a fixed order by its callers (occupants set, made ready, executed, the effect played on each, then polled).
#pragma once

#include <functional>
#include <vector>

#include "game/effects/effector.h"
#include "game/level/core/monster_skill.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/occupant_view.h"

namespace Harrowdel {

// R is the skill's data interface, O the view type of the occupants that fire it.
template <class R, class O>
class MonsterSkillExecutor : public AbstractExecutor<R>, public virtual IMonsterSkillExecutor {
  public:
    using IsDone = std::function<bool()>;

    void Execute() final {
        plat::Ref<IMonsterSkill> skill = SkillBase();
        if (skill && skill->HideInfo())
            for (const auto& occupant : occupants)
                if (occupant)
                    if (auto info = occupant->InfoContainer()) info->GameObject().SetActive(false);
        DoExecute();
    }
    void SetReady() override {}
    bool Done() const final { return !isDone || isDone(); }
    bool Enableable() override { return true; }
    void SetOccupants(const std::vector<plat::Ref<ITileOccupantView>>& list) final {
        occupants.clear();
        for (const auto& occupant : list)
            if (plat::Ref<O> typed = plat::Cast<O>(occupant)) occupants.push_back(typed);
    }
    plat::Ref<ITileOccupantView> Occupant() const final {
        return occupants.empty() ? plat::Ref<ITileOccupantView>() : plat::Ref<ITileOccupantView>(occupants.front());
    }
    void SetOccupant(const plat::Ref<ITileOccupantView>& occupant) final {
        occupants.clear();
        if (plat::Ref<O> typed = plat::Cast<O>(occupant)) occupants.push_back(typed);
    }
    plat::Ref<IMonsterSkill> SkillBase() const final { return plat::Cast<IMonsterSkill>(this->Executable()); }
    plat::Ref<IEffector> PlaySkillEffect(const plat::Ref<ITileOccupantView>& occupant) override {
        plat::Ref<IMonsterSkill> skill = SkillBase();
        plat::Ref<Effect> effect = skill ? skill->ActivateEffect() : plat::Ref<Effect>();
        plat::Ref<IEffector> effector;
        if (effect && occupant) {
            effector = effect->Play(occupant->Effectee());
            if (auto monster = plat::Cast<IMonsterView>(occupant)) monster->OnExecuteSkill(effector, effect->Self());
        }
        DoEffect(effector);
        return effector;
    }
    void DoEffect(const plat::Ref<IEffector>&) override {}
    bool MultiExecute() const override { return false; }

    // The skill asset, typed.
    const plat::Ref<R>& Skill() const { return this->TypeExecutable(); }

  protected:
    virtual void DoExecute() = 0;
    // The firing has finished; calling it again changes nothing.
    void Complete() { isDone = nullptr; }
    // A kind that finishes later holds its callers until Complete.
    void Pending() {
        isDone = [] { return false; };
    }

    IsDone isDone;
    std::vector<plat::Ref<O>> occupants;
};

}  // namespace Harrowdel
