#include "game/app/meta/service_startup_events.h"

#include "platform/scene/engine.h"

namespace Harrowdel {

void SocialStartup::OnPlayerProfileDispatched(const ProfileRef&) {
    socialService->PlayerProfile().RemoveListener(this, &SocialStartup::OnPlayerProfileDispatched);
    socialService->UpdateActivity();
}

plat::Routine SocialStartup::DoMetaStart() {
    socialService->PlayerProfile().AddListener(this, &SocialStartup::OnPlayerProfileDispatched);
    StartIssueTracking("social");
    const plat::Time& time = plat::Engine::Current().Time();
    float showOverlayAt = time.RealtimeSinceStartup() + kOverlaySeconds;
    while (!socialService->IsReady() && time.RealtimeSinceStartup() < showOverlayAt) co_await plat::NextFrame();
    if (socialService->IsReady()) co_return;
    std::string message = lang->NetworkErrorRetrying();
    if (loadingOverlay->IsVisible())
        loadingOverlay->SetMessage(message);
    else
        loadingOverlay->Show(plat::Ref<plat::Object>(this), false, message, std::nullopt, nullptr);
    co_await socialService->Ready();
    loadingOverlay->Hide(plat::Ref<plat::Object>(this));
}

}  // namespace Harrowdel
