// The patrol lesson: from the progress at which patrols unlock, the strip is scrolled to the first patrol panel and
// the hand points at its first dice slot until the player presses it. A player who already runs a patrol there, or
// who has come far past the unlock, is spared it.
#pragma once

#include "game/data/meta_settings.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/meta/core/main_menu.h"
#include "game/timed/patrols/patrol_service.h"
#include "game/timed/patrols/screens/patrol_menu.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"

namespace Harrowdel {

class PatrolTutorialExecutor : public MetaTutorialExecutor<IPatrolTutorial> {
  public:
    // Past this many levels of the normal map the lesson is taken as learnt.
    static constexpr int kMaxNormalProgress = 129;

    plat::InjectOptional<IPatrolService> patrolService;
    plat::InjectOptional<IMetaSettings> metaSettings;
    plat::Inject<IMainMenuContents> menuContents;
    plat::Inject<IHighlighter> highlighter;
    plat::Inject<IMetaUICanvas> metaCanvas;

    // From the patrols' unlock on, not only at it.
    ::Harrowdel::RequireProgress RequireProgress() const override;
    plat::GameObject* HandTarget() override { return handTarget_ ? &handTarget_->GameObject() : nullptr; }

  protected:
    plat::Routine DoActivate() override;

  private:
    // The first panel's first dice slot, once the panel shows its patrol.
    plat::Ref<plat::Button> FirstSlot();
    void Tutor();
    void OnSlot();

    IPatrolMenuUI* patrol_ = nullptr;
    plat::Ref<plat::Button> handTarget_;
};

}  // namespace Harrowdel
