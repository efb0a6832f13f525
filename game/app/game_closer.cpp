/*
 * Runs one routine that checks the back key each frame and leads a full press, down and then up,
 * to one of three exits: the channel's own flow, the prompt, or quitting at once. The routine and
 * the callbacks of those dialogs talk only through the flags: blocked_ pauses the key, skipFrame_
 * delays the next reading, and doBreak_ ends the loop.
 */
#include "game/app/game_closer.h"

#include "framework/backend/platform/one_sdk_api.h"
#include "framework/core/log.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

GameCloser::GameCloser(plat::Ref<kestrel::context::ICoroutineStarter> starter) : starter_(std::move(starter)) {}

void GameCloser::StartCloser() {
    // A starter given to the constructor wins over the injected one.
    plat::Ref<kestrel::context::ICoroutineStarter> starter = starter_ ? starter_ : coroutiner.Get();
    if (!starter) {
        kestrel::debug::Log::Error("[GameCloser] No routine starter to watch the back key on.");
        return;
    }
    starter->Start(BackButtonRoutine());
}

bool GameCloser::BackDown() const {
    return input_->BackButtonDown();
}

bool GameCloser::BackUp() const {
    return input_->BackButtonUp();
}

plat::Routine GameCloser::BackButtonRoutine() {
    blocked_ = false;
    skipFrame_ = false;
    doBreak_ = false;
    while (true) {
        // The key isn't read while the prompt is open, so a back press meant for the prompt can't
        // start a second exit.
        if (blocked_) {
            co_await plat::NextFrame();
            continue;
        }
        // Lets one more frame pass unread after an exit dialog, then looks at doBreak_, since the
        // player may have confirmed in the meantime.
        if (skipFrame_) {
            skipFrame_ = false;
            co_await plat::NextFrame();
            if (doBreak_) co_return;
            continue;
        }
        // The decision is taken when the key goes down: a dialog that opens before it comes up changes nothing.
        // While the loading overlay shows, it has claimed the key, so the closer never sees it.
        if (BackDown()) {
            bool noDialog = !dialogs || dialogs->DialogCount() == 0;
            bool tutorial = tutorialState && tutorialState->TutorialActive();
            canExit_ = noDialog && !tutorial;
        }
        if (canExit_ && BackUp()) {
            // Spends the press: another release does nothing until a new key-down has passed the
            // checks above.
            canExit_ = false;
            // The channel's own exit flow asks the player where it has one, and calls back on confirmation.
            if (OneSDK::OneSDKApi::Exists() && OneSDK::OneSDKApi::GetInstance().IsExitSupported()) {
                OneSDK::OneSDKApi::GetInstance().Exit([self = plat::Ref<GameCloser>(this)] {
                    if (self) self->Quit();
                });
                skipFrame_ = true;
            } else if (prompt && lang) {
                blocked_ = true;
                PromptDialogArgs args;
                args.title = lang->ExitGameTitle();
                args.body = lang->ExitGameText();
                args.primary = lang->Yes();
                args.secondary = lang->Cancel();
                args.defaultOption = PromptOption::Secondary;
                prompt->DirectOpen(args)
                    ->Then(this,
                           [this](const std::string& action) {
                               // Cleared whatever the answer, since a blocked routine never
                               // reaches the test of doBreak_. Only "0" quits; any other action
                               // resumes the watch.
                               blocked_ = false;
                               skipFrame_ = true;
                               if (action == "0") Quit();
                           })
                    .Fail(this, [this] {
                        blocked_ = false;
                        skipFrame_ = true;
                    });
            } else {
                Quit();
            }
        }
        co_await plat::NextFrame();
        if (doBreak_) co_return;
    }
}

void GameCloser::Quit() {
    // The flag doesn't stop the routine by itself: the routine returns after its next frame wait.
    doBreak_ = true;
    kestrel::debug::Log::Info("[GameCloser] The player left the game.");
    plat::Engine::Current().RequestQuit();
}

}  // namespace Harrowdel
