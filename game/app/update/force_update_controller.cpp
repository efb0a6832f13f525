/*
 * Decides whether the start-up may go on with this version of the application. Check and
 * CheckRecord are the two ways in: the first asks the updater service, the second compares
 * versions locally. A ping goes through Ask, and its reply through Answered, while a failed ping
 * comes back to Ask by way of RetryAfter. One result promise is handed along that whole loop, so
 * the caller sees a single wait however many pings it takes.
 */
#include "game/app/update/force_update_controller.h"

#include <algorithm>

#include "framework/core/log.h"

namespace Harrowdel {

using kestrel::debug::Log;
using kestrel::network::UpdateResponse;

plat::Ref<plat::Promise<bool>> ForceUpdateController::Check(bool force, bool resume) {
    // A forced check does not consume the resume mark: the next meta start-up still sees it.
    if (force || (appResumeController && appResumeController->HandleResume())) return UpdateCheck(resume);
    // Nothing to check: the caller gets a promise that is already resolved and goes on without a
    // ping.
    auto done = plat::MakePromise<bool>();
    done->Resolve(false);
    return done;
}

plat::Ref<plat::Promise<bool>> ForceUpdateController::CheckRecord(const AppVersion& recordVersion) {
    auto result = plat::MakePromise<bool>();
    // Only a strictly newer record is held back; an equal or older one passes at once.
    if (recordVersion > GameSettings::Version()) {
        Log::WarningFormat("[ForceUpdateController] The player record ({}) is newer than the application ({}).",
                           recordVersion.ToString(), GameSettings::Version().ToString());
        // The result is left pending on purpose, which keeps the caller from going on under the
        // dialog.
        forceUpdateDialog->DirectOpen(ForceUpdateDialog::Mode::ForceUpdate);
    } else {
        result->Resolve(false);
    }
    return result;
}

plat::Ref<plat::Promise<bool>> ForceUpdateController::UpdateCheck(bool forceRecheck) {
    auto result = plat::MakePromise<bool>();
    Ask(forceRecheck, kRetryDelay, result);
    return result;
}

void ForceUpdateController::Ask(bool forceRecheck, float retryDelay, plat::Ref<plat::Promise<bool>> result) {
    auto answer = updaterService->CheckUpdate(forceRecheck);
    answer->Then(this, [this, result](const UpdateResponse& response) { Answered(response, result); });
    // Without an answer the caller would wait behind nothing that says why; the ping is sent again, fresh.
    answer->Fail(this, [this, retryDelay, result](const plat::Error& error) {
        Log::WarningFormat("[ForceUpdateController] The update ping failed (error: {}); asking again in {} s.",
                           error.What(), retryDelay);
        // The pause grows with each failure: 1 s, then 2, 3, 4 and 5, and stays at 5 from there
        // on.
        coroutineStarter->Start(RetryAfter(retryDelay, std::min(retryDelay + 1.0f, kMaxRetryDelay), result));
    });
}

plat::Routine ForceUpdateController::RetryAfter(float seconds, float nextDelay, plat::Ref<plat::Promise<bool>> result) {
    plat::Ref<ForceUpdateController> self(this);
    co_await plat::WaitRealSeconds(seconds);
    // A retry asks for a fresh check even if the first call did not.
    if (self) self->Ask(true, nextDelay, result);
}

void ForceUpdateController::Answered(const UpdateResponse& response, plat::Ref<plat::Promise<bool>> result) {
    // The blocking answer is tested first, so it wins when a response carries both flags.
    if (response.ForceUpdate()) {
        forceUpdateDialog->DirectOpen(ForceUpdateDialog::Mode::ForceUpdate);
    } else if (response.UpdateAvailable()) {
        // Finally lets the caller go on however the dialog's promise settles.
        forceUpdateDialog->DirectOpen(ForceUpdateDialog::Mode::UpdateAvailable)->Finally(this, [result] {
            result->Resolve(false);
        });
    } else {
        result->Resolve(false);
    }
}

namespace {
void BindController(kestrel::context::GameContext& context) {
    context.Injection().Bind<IForceUpdateController>().To<ForceUpdateController>().ToSingleton();
}
}  // namespace

// Both overloads bind the same controller and differ only in where the dialog comes from.
void BindForcedUpdate(kestrel::context::GameContext& context, DialogBinder& dialogs) {
    BindController(context);
    dialogs.BindDialog<IForceUpdateDialog, ForceUpdateDialog, ForceUpdateDialogMediator, ForceUpdateDialogProxy>(
        "Dialogs/ForceUpdateDialog");
}

void BindForcedUpdate(kestrel::context::GameContext& context, DialogBinder& dialogs, const DialogHandle& dialog) {
    BindController(context);
    dialogs.BindDialog<IForceUpdateDialog, ForceUpdateDialog, ForceUpdateDialogMediator, ForceUpdateDialogProxy>(
        dialog);
}

}  // namespace Harrowdel
