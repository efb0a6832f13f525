// The end of the story: the first-time flow's book opens once more, on the pages of the final episode (the chaos
// side mission's); the last page closes the book, marks the journal's last story page read, shows the credits and
// takes the player back to the map through the loading screen.
#pragma once

#include "framework/io/resource_handle.h"
#include "game/app/flows/first_time_flow.h"
#include "game/data/episode_list.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/options_dialog.h"
#include "game/effects/effect_binder.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/quests/journal/journal_service.h"

namespace Harrowdel {

class EndFlowContextView : public FirstTimeFlowContextView {
  public:
    kestrel::io::PrefabHandle<> creditsDialog;

  protected:
    plat::Ref<kestrel::context::SceneContext> CreateContext() override;
};

class EndFlowContext : public FirstTimeFlowContext {
  public:
    explicit EndFlowContext(plat::Ref<kestrel::context::GameContextView> view);

  protected:
    void AddSceneSpecificBindings() override;

  private:
    DialogBinder dialogBinder_;
    EffectBinder effectBinder_;
};

// The end flow's page: its last one closes the story instead of starting a level.
class LastTimeFlowPageMediator : public FirstTimeFlowPageMediator {
  public:
    plat::Inject<ICreditsDialog> CreditsDialog;
    plat::Inject<IEpisodeList> EpisodeList;
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerProvider;
    plat::Inject<IJournalService> JournalService;

    void OnRegister() override;
    void OnClick() override;
    bool Closing() const { return closing_; }

  private:
    // A story page's button closes the book too, once the page has turned in.
    void ListenToButton();
    void AfterClose();
    void ReturnToMap();

    bool closing_ = false;
};

}  // namespace Harrowdel
