// The back-button game closer: when no dialog is open and no meta tutorial runs, the back key asks the player
// whether to leave the game, and quits on Yes.
#pragma once

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/dialogs/tutorial_state.h"
#include "game/localization/lang.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class GameCloser : public plat::Object {
  public:
    // The injector's form: every collaborator comes from the context.
    GameCloser() = default;
    // The flows' form: no dialogs, prompt, texts or tutorial state, so a back press quits at once.
    explicit GameCloser(plat::Ref<kestrel::context::ICoroutineStarter> starter);

    plat::InjectOptional<kestrel::context::ICoroutineStarter> coroutiner;
    plat::InjectOptional<IDialogStack> dialogs;
    plat::InjectOptional<IPromptDialog> prompt;
    plat::InjectOptional<ILang> lang;
    // No exit while a meta tutorial owns the screen.
    plat::InjectOptional<ITutorialState> tutorialState;

    void StartCloser();
    // Whether the player chose to leave; the routine ends at its next step.
    bool Quitting() const { return doBreak_; }

  private:
    plat::Routine BackButtonRoutine();
    void Quit();
    // The back key's state; the flows' closer reads the host's input itself.
    bool BackDown() const;
    bool BackUp() const;

    plat::Ref<kestrel::context::ICoroutineStarter> starter_;
    plat::Ref<kestrel::engine::EngineInput> input_ = plat::New<kestrel::engine::EngineInput>();
    bool canExit_ = false;
    bool doBreak_ = false;
    bool blocked_ = false;
    bool skipFrame_ = false;
};

}  // namespace Harrowdel
