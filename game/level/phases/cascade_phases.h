// The grid advances by cascades, and items that reach the front row are collected.
#pragma once

#include <cstdint>
#include <string>

#include <vector>

#include "game/level/core/cascader.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class CascadePhase : public Phase, public virtual ICascadePhase {
  public:
    EffectHandle normalEffect;
    EffectHandle titanEffect;

    plat::Ref<IEffect> NormalEffect() const override { return RefOf(normalEffect); }
    plat::Ref<IEffect> TitanEffect() const override { return RefOf(titanEffect); }
};

class CollectPhase : public Phase, public virtual ICollectPhase {
  public:
    float collectDelay = 0.0f;

    float CollectDelay() const override { return collectDelay; }
};

// Steps the cascade once a frame until nothing moves and every occupant that vanished on the front row has left.
class CascadePhaseExecutor : public PhaseExecutor<ICascadePhase> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<ICascader> cascader;
    plat::Inject<IOccupantSorter> occupantSorter;

    bool Intercept() override { return cascader->Cascading(); }
    bool IsFirstCascade() const { return isFirstCascade_; }
    const std::vector<plat::Ref<ITileOccupantView>>& Dying() const { return dying_; }

  protected:
    plat::Routine DoStart(plat::Ref<ICascadePhase> phase) override;

  private:
    bool DoCascade(const plat::Ref<ICascadePhase>& phase);
    void PlayEffect(const plat::Ref<ICascadePhase>& phase, const ICascader::Occupants& movers);
    void OnState(plat::Ref<ITileOccupantView> occupant, OccupantState from, OccupantState to);
    void Collect(const plat::Ref<ITileOccupantView>& occupant);
    void OnDetached(plat::Ref<ITileOccupantView> occupant, OccupantState from, OccupantState to);

    std::vector<plat::Ref<ITileOccupantView>> dying_;
    bool hasPlayedEffect_ = false;
    bool isFirstCascade_ = true;
};

// Collects, one after another, the items that vanish on the front row.
class CollectPhaseExecutor : public PhaseExecutor<ICollectPhase> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<IOccupantSorter> occupantSorter;

    bool Intercept() override;

  protected:
    plat::Routine DoStart(plat::Ref<ICollectPhase> phase) override;
};

}  // namespace Harrowdel
