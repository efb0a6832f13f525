// Skills that act on the monster aimed at and then, one after another, on up to a stage's number of other visible
// monsters picked at random: the first a frame after the firing, each next one a delay after the one before. Each
// monster's turn plays the activate effect from the die itself, so the firing does not start the single play of the
// grid skills; the skill ends once every turn has resolved its promise.
#pragma once

#include <algorithm>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/core/promise_all.h"
#include "framework/util/collections.h"
#include "framework/util/random.h"
#include "game/level/core/monster_view.h"
#include "game/level/skills/grid_skill_executor.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

template <class S>
class StaggeredSkillExecutor : public GridPlayerSkillExecutor<S> {
    using Base = GridPlayerSkillExecutor<S>;

  public:
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override {
        this->GetValidTargets(result, includeExtras);
    }

  protected:
    // The monsters the skill may act on, aimed at or picked.
    virtual bool Takes(const plat::Ref<IMonsterView>& monster) const = 0;
    // How many monsters besides the one aimed at, at most.
    virtual int ExtraTargets() const = 0;
    // The wait between one monster's turn and the next.
    virtual float Delay() const = 0;
    // One monster's turn; resolves the promise when it is over.
    virtual void ActOn(const plat::Ref<IMonsterView>& monster, const plat::Ref<plat::Promise<>>& promise) = 0;

    bool ValidTarget(const plat::Ref<ITileView>& tile) override {
        if (!Base::ValidTarget(tile) || tile->Empty()) return false;
        return Takes(plat::Cast<IMonsterView>(tile->Occupant()));
    }

    void GetAffectedArea(kestrel::geom::Coordinate, AffectedArea& result) override {
        this->GetTargetOccupantArea(result);
    }

    void ExecuteSkill() override {
        if (this->targeter) this->targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
        this->ClearOutline();
        plat::Ref<StaggeredSkillExecutor> self(this);
        if (coroutineStarter)
            coroutineStarter->Start(OneAfterAnother(self));
        else
            this->AfterSkill();
    }

  private:
    static plat::Routine OneAfterAnother(plat::Ref<StaggeredSkillExecutor> self) {
        plat::Ref<IMonsterView> aimed =
            self->target && !self->target->Empty() ? plat::Cast<IMonsterView>(self->target->Occupant()) : nullptr;
        std::vector<plat::Ref<IMonsterView>> others;
        if (self->gridController)
            self->gridController->template GetVisibleOccupants<IMonsterView>(
                others, [&self](const plat::Ref<IMonsterView>& monster) { return self->Takes(monster); });
        std::vector<plat::Ref<IMonsterView>> monsters;
        if (aimed) monsters.push_back(aimed);
        others.erase(std::remove(others.begin(), others.end(), aimed), others.end());
        kestrel::util::Collections::Shuffle(others, kestrel::util::PlayRandom());
        const int extra = self->ExtraTargets();
        for (int i = 0; i < extra && !others.empty(); ++i) {
            monsters.push_back(others.front());
            others.erase(others.begin());
        }
        std::vector<plat::Ref<plat::Promise<>>> promises;
        for (std::size_t i = 0; i < monsters.size(); ++i) promises.push_back(plat::MakePromise<>());
        plat::Ref<kestrel::promise::All<>> all = kestrel::promise::All<>::Of(promises);
        all->Then(self.Get(), [self] { self->AfterSkill(); });
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            if (i == 0)
                co_await plat::NextFrame();
            else
                co_await plat::WaitSeconds(self->Delay());
            self->ActOn(monsters[i], promises[i]);
        }
    }
};

}  // namespace Harrowdel
