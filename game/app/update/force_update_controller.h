// The update gate: asks the identity server's update ping whether this version may still play. A blocked version
// waits for good under the update dialog; an outdated one shows the dialog and goes on once it closes.
#pragma once

#include "framework/backend/identity/updater_service.h"
#include "framework/backend/network/game_server.h"
#include "framework/core/context_view.h"
#include "framework/core/coroutine_starter.h"
#include "framework/core/game_context.h"
#include "game/app/update/force_update_dialog.h"
#include "game/data/game_settings.h"

namespace Harrowdel {

class IForceUpdateController {
  public:
    virtual ~IForceUpdateController() = default;
    // Runs the check when forced, or when a resume has not been handled yet; a fresh ping when resume is true. The
    // promise resolves only with false (go on); on a blocked version it stays pending under the dialog.
    virtual plat::Ref<plat::Promise<bool>> Check(bool force, bool resume) = 0;
    // The same gate for a player record stored by a newer client: it cannot be played here.
    virtual plat::Ref<plat::Promise<bool>> CheckRecord(const AppVersion& recordVersion) = 0;
};

class ForceUpdateController : public plat::Object, public IForceUpdateController {
  public:
    // The first pause after a failed ping; each further failure waits a second longer, up to the maximum.
    static constexpr float kRetryDelay = 1.0f;
    static constexpr float kMaxRetryDelay = 5.0f;

    plat::InjectOptional<IAppResumeController> appResumeController;
    plat::Inject<kestrel::network::IUpdaterService> updaterService;
    plat::Inject<IForceUpdateDialog> forceUpdateDialog;
    plat::Inject<kestrel::context::IRootCoroutineStarter> coroutineStarter;

    plat::Ref<plat::Promise<bool>> Check(bool force, bool resume) override;
    plat::Ref<plat::Promise<bool>> CheckRecord(const AppVersion& recordVersion) override;

  private:
    plat::Ref<plat::Promise<bool>> UpdateCheck(bool forceRecheck);
    void Ask(bool forceRecheck, float retryDelay, plat::Ref<plat::Promise<bool>> result);
    void Answered(const kestrel::network::UpdateResponse& response, plat::Ref<plat::Promise<bool>> result);
    plat::Routine RetryAfter(float seconds, float nextDelay, plat::Ref<plat::Promise<bool>> result);
};

// The scene's update gate: the controller, and the dialog from its template path ("Dialogs/ForceUpdateDialog", not
// preloaded) or, given one, from a handle set on the scene's view.
void BindForcedUpdate(kestrel::context::GameContext& context, DialogBinder& dialogs);
void BindForcedUpdate(kestrel::context::GameContext& context, DialogBinder& dialogs, const DialogHandle& dialog);

}  // namespace Harrowdel
