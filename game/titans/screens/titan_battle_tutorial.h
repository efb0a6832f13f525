// The titan battle lesson: the first time the guild dialog opens from the guild's unlock on, it points at the titan
// tab, and once the dialog has slid over to the tab it says a word on the titan battle until the player taps.
#pragma once

#include "framework/core/coroutine_starter.h"
#include "game/guilds/screens/guild_dialog.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"
#include "platform/ui/mask.h"

namespace Harrowdel {

class TitanBattleMetaTutorialExecutor : public MetaTutorialExecutor<ITitanBattleMetaTutorial> {
  public:
    plat::Inject<IGuildDialog> guildDialog;
    plat::Inject<IHighlighter> highlighter;
    plat::InjectOptional<IMetaSettings> metaSettings;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;

    ::Harrowdel::RequireProgress RequireProgress() const override;
    plat::GameObject* HandTarget() override { return handTarget_.Peek(); }

  protected:
    plat::Routine DoActivate() override;

  private:
    void OnGuildDialogOpen();
    void OnTabClicked(int index);
    // Waits for the dialog's content to stop sliding, then shows the battle's message.
    plat::Routine ShowMessageWhenSettled();
    void OnDimClicked();
    void SetMaskEnabled(bool enabled);

    // The titan tab's button and what clips it; none until the guild dialog opens.
    plat::Ref<plat::GameObject> handTarget_;
    plat::Ref<plat::Mask> mask_;
    plat::Ref<IDialogTabButtons> tabs_;
    bool messageShown_ = false;
};

}  // namespace Harrowdel
