// The map's guidance: the play-level tutorial points at the next level of the tutorial map and then at the start
// button of its pre-level dialog; the two map-mode tutorials point at the toggle between the normal and the hard
// map once nothing covers the map.
#pragma once

#include "game/data/episode_list.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/meta/core/map_types.h"
#include "game/meta/modes/map_mode_toggle.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"
#include "game/tutorials/meta/meta_tutorial_helpers.h"

namespace Harrowdel {

class PlayLevelTutorialExecutor : public MetaTutorialExecutor<IPlayLevelTutorial> {
  public:
    plat::Inject<IPrelevelDialog> prelevelDialog;
    plat::Inject<IHighlighter> highlighter;
    plat::Inject<IEpisodeList> episodeList;
    plat::Inject<IMetaUICanvas> metaCanvas;
    plat::Inject<IMapView> sagamap;

    bool BlockResources() const override { return true; }
    bool BlockStartup() const override { return true; }
    plat::GameObject* HandTarget() override;

  protected:
    plat::Routine DoActivate() override;

  private:
    void Tutor();
    // Dims the map round the level button and shows the text with its hand.
    void Present();
    void OnLevelButton();
    void OnPrelevelOpen();
    void OnStart();

    plat::Ref<plat::Button> handTarget_;
    plat::Ref<ITutorialHand> startHand_;
    // From the start until the level button is pressed or the pre-level dialog opens.
    bool pointingAtLevel_ = false;
    // The map's step is put away, once, by the press or by the dialog's opening, whichever is heard first.
    bool mapLeft_ = false;
};

// One script on either face of the map's mode toggle, which leads to the map of mode `To`.
template <class Toggle, class Record, ProgressionMode To>
class MapModeTutorialExecutor : public MetaTutorialExecutor<Record> {
  public:
    plat::Inject<IHighlighter> highlighter;
    plat::Inject<Toggle> toggle;
    plat::Inject<IMapView> mapView;
    plat::Inject<IDialogStack> dialogStack;

    plat::GameObject* HandTarget() override { return ComponentObject(toggle.Get()); }
    // Only while the toggle shows: the hard map's on the normal map, the normal map's on the others. A player who
    // switched by themselves is not held waiting for a toggle that is not there.
    bool CanActivate() override {
        std::shared_ptr<Player> player = this->PlayerData();
        if (!player) return false;
        ProgressionMode mode = player->progression.GetMode();
        return To == ProgressionMode::Hard ? mode == ProgressionMode::Normal : mode != ProgressionMode::Normal;
    }

  protected:
    plat::Routine DoActivate() override {
        toggle->SetBlock(true);
        mapView->SetAllowLevelAccess(false);
        mapView->SetAllowManualPageChanges(false);
        while (dialogStack->IsAnyDialogOpen()) co_await plat::NextFrame();
        Raise(*highlighter, this->Tutorial()->Dim(), {ObjectRef(HandTarget()), PopDownObject(*this->popDownText)})
            ->Then(this, [this] {
                this->Show(true)->Then(this, [this] {
                    toggle->Toggled().AddListener(this, &MapModeTutorialExecutor::OnToggled);
                    toggle->SetBlock(false);
                    mapView->SetAllowLevelAccess(true);
                    mapView->SetAllowManualPageChanges(true);
                });
            });
    }

  private:
    void OnToggled() {
        toggle->Toggled().RemoveListener(this, &MapModeTutorialExecutor::OnToggled);
        highlighter->Unhighlight(0.0f);
        this->HideAndComplete();
    }
};

class NormalUnlockedTutorialExecutor
    : public MapModeTutorialExecutor<INormalModeToggle, INormalUnlockedTutorial, ProgressionMode::Normal> {};
class NightmareUnlockedTutorialExecutor
    : public MapModeTutorialExecutor<IHardModeToggle, INightmareUnlockedTutorial, ProgressionMode::Hard> {};

}  // namespace Harrowdel
