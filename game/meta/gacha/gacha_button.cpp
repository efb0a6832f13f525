#include "game/meta/gacha/gacha_button.h"

#include "game/app/meta/meta_ui.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(GachaButton, kestrel::engine::EngineComponent, button, icon, hudNotification, freeGachaParticles,
              freeGachaIconScale, freeGachaIconPulse);
PLAT_REGISTER(GachaButtonMediator, plat::Component);

plat::Ref<plat::Promise<plat::Ref<IGachaDialog>>> GachaButton::GetGacha() {
    auto result = plat::MakePromise<plat::Ref<IGachaDialog>>();
    result->Resolve(GachaDialog ? plat::Ref<IGachaDialog>(GachaDialog.Get()) : plat::Ref<IGachaDialog>());
    return result;
}

void GachaButton::SetFreeGachaIndicator(bool available) {
    if (freeGachaParticles) freeGachaParticles->SetActive(available);
    if (indicatorOn_ && available) return;
    indicatorOn_ = available;
    if (hudNotification)
        if (auto badge = hudNotification->GetComponent<IHudNotification>()) badge->Notify(available);
    pulse_.Cancel();
    if (!icon) return;
    icon->SetLocalScale(glm::vec3(1.0f));
    if (available)
        pulse_ = plat::tween::Scale(plat::Tweens(), *icon, glm::vec3(freeGachaIconScale), freeGachaIconPulse)
                     .SetEase(plat::Ease::InOutSine)
                     .SetPingPong();
}

void GachaButtonMediator::OnRegister() {
    ViewMediator::OnRegister();
    if (view->button) view->button->onClick.AddListener(this, [this] { Open(); });
    DialogStack->DialogsChange().AddListener(this, [this] { UpdateIndicator(); });
    GachaService->Ready()->Then(this, [this] {
        gachaReady = true;
        UpdateIndicator();
    });
}

void GachaButtonMediator::UpdateIndicator() {
    if (IsDestroyed() || !view || DialogStack->IsAnyDialogOpen() || !gachaReady || !Player->Data()) return;
    view->SetFreeGachaIndicator(GachaService->FreeRolls() >= 1 && GachaService->CanGacha());
}

void GachaButtonMediator::Open() {
    if (DialogStack->IsAnyDialogOpen() || !view->GachaDialog) return;
    view->GachaDialog->DirectOpen()->Finally(this, [this] { UpdateIndicator(); });
}
}  // namespace Harrowdel
