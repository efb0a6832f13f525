/*
 * Keeps the menu's gacha button in step with the player's free rolls and the day of the week. The
 * mediator listens for quest claims, dialog changes and the gacha service becoming ready, and each
 * of these leads to RefreshVisuals, which arms the day timer and passes the current state to the
 * view. The view owns the effect copy and the pulse, and replaces them as that state changes.
 * Nothing is shown before the service is ready and, where a settings promise is injected, before
 * the settings have arrived.
 */
#include "game/meta/gacha/gacha_button.h"

#include "game/meta/core/main_menu.h"
#include "game/meta/gacha/gacha_dialog.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

#include "platform/render/sprite_library.h"

namespace Harrowdel {

PLAT_RECORD(GachaButtonColors, buttonColor, buttonHighlight, elementIconColor, elementSprite);
PLAT_REGISTER(GachaButton, kestrel::engine::EngineComponent, button, icon, hudNotification, freeGachaParticles,
              freeGachaParticlesElements, freeGachaIconScale, freeGachaIconPulse, buttonImage, buttonHighlight,
              elementIcon, buttonColorsElements);
PLAT_REGISTER(GachaButtonMediator, plat::Component);

plat::Ref<plat::Promise<plat::Ref<IGachaDialog>>> GachaButton::GetGacha() {
    auto result = plat::MakePromise<plat::Ref<IGachaDialog>>();
    // A dialog that is no proxy is handed over at once, and so is null when none is injected. A
    // failed load resolves with null as well, so callers must check what they get.
    plat::Ref<IGachaDialog> dialog = GachaDialog ? plat::Ref<IGachaDialog>(GachaDialog.Get()) : nullptr;
    plat::Ref<GachaDialogProxy> proxy = plat::Cast<GachaDialogProxy>(dialog);
    if (!proxy) {
        result->Resolve(dialog);
        return result;
    }
    // A proxy is handed over only once the dialog behind it exists, so that its events can be listened to.
    auto loaded = proxy->LoadDialog(true);
    loaded->Then(this, [result, dialog] { result->Resolve(dialog); });
    loaded->Fail(this, [result](const plat::Error&) { result->Resolve(nullptr); });
    return result;
}

void GachaButton::SetFreeGachaIndicator(bool available, bool elementsActive, int dayOfWeek) {
    // The effect copy fits one day and one unlock state. If the day goes from 2 to 3, or the
    // elements unlock, the old copy is destroyed here and the block below makes a new one.
    if (gachaParticles_ && (dayOfWeek != setDay_ || elementsActive != elementsActive_)) {
        gachaParticles_->Destroy();
        gachaParticles_ = nullptr;
    }
    setDay_ = dayOfWeek;
    elementsActive_ = elementsActive;
    if (!gachaParticles_) {
        plat::Ref<plat::GameObject> model = freeGachaParticles;
        // A day outside the list gives no model, so no effect is made, while the badge and the
        // pulse still follow.
        if (elementsActive)
            model = dayOfWeek >= 0 && dayOfWeek < static_cast<int>(freeGachaParticlesElements.size())
                        ? freeGachaParticlesElements[static_cast<std::size_t>(dayOfWeek)]
                        : plat::Ref<plat::GameObject>();
        if (model) {
            // Made where its model is authored and drawn first there, behind the plate, so that it neither hides
            // the icon nor pulses with it.
            gachaParticles_ = model->Clone({.parent = model->Transform().Parent()});
            gachaParticles_->Transform().SetAsFirstSibling();
        }
    }
    if (gachaParticles_) gachaParticles_->SetActive(available);
    indicatorOn_ = available;
    if (hudNotification)
        if (auto badge = hudNotification->GetComponent<IHudNotification>()) badge->Notify(available);
    // The old pulse is ended and the scale put back to 1 before another starts. A pulse cut off at
    // 1.1 would otherwise become the new starting size, and the icon would swing between 1.1 and
    // 1.15.
    pulse_.Cancel();
    if (!icon) return;
    icon->SetLocalScale(glm::vec3(1.0f));
    if (available)
        pulse_ = plat::tween::Scale(plat::Tweens(), *icon, glm::vec3(freeGachaIconScale), freeGachaIconPulse)
                     .SetEase(plat::Ease::InOutSine)
                     .SetPingPong();
}

void GachaButton::ApplyDayLook(int dayOfWeek) {
    // A day without an entry leaves the button looking as it did.
    if (dayOfWeek < 0 || dayOfWeek >= static_cast<int>(buttonColorsElements.size())) return;
    const GachaButtonColors& look = buttonColorsElements[static_cast<std::size_t>(dayOfWeek)];
    if (buttonImage) buttonImage->SetColour(look.buttonColor);
    if (buttonHighlight) buttonHighlight->SetColour(look.buttonHighlight);
    if (!elementIcon) return;
    elementIcon->SetColour(look.elementIconColor);
    if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
        if (!look.elementSprite.empty()) elementIcon->SetSprite(sprites->Find(look.elementSprite));
    elementIcon->GameObject().SetActive(true);
}

void GachaButtonMediator::OnRegister() {
    ViewMediator::OnRegister();
    if (view->button) view->button->onClick.AddListener(this, [this] { Open(); });
    if (QuestsMenu) QuestsMenu->OnClaimed().AddListener(this, [this] { RefreshVisuals(); });
    DialogStack->DialogsChange().AddListener(this, [this] { RefreshVisuals(); });
    auto ready = [this] {
        GachaService->Ready()->Then(this, [this] {
            gachaReady = true;
            RefreshVisuals();
        });
    };
    // The settings are waited for first where they exist, because ElementsActive answers false
    // without them and the first refresh would miss the day's look.
    if (!MetaSettingsPromise) {
        ready();
        return;
    }
    MetaSettingsPromise->Then(this, [this, ready](const plat::Ref<IMetaSettings>& settings) {
        metaSettings = settings;
        ready();
    });
}

bool GachaButtonMediator::ElementsActive() const {
    if (!metaSettings || !Player->Data()) return false;
    // Two conditions must hold together: enough progress in the mode the settings name, and at
    // least as many dice as the service has scripted.
    const ProgressRequirement& unlock = metaSettings->DailyLevelLevel();
    return Player->Data()->progression.GetTotalProgress(unlock.mode) >= unlock.level &&
           static_cast<int>(Player->Data()->dice.size()) >= GachaService->NumScriptedDice();
}

int GachaButtonMediator::Today() const {
    return ServerTime ? ServerTime->CurrentTime().DayOfWeek() : 0;
}

void GachaButtonMediator::ScheduleDayChange() {
    // One wait at a time, whether timer or counter. RefreshVisuals comes through here on each
    // call, so without this check the timers would pile up.
    if (!ServerTime || dayChange_.IsRunning() || dayCounter_) return;
    if (DailyLevels && DailyLevels->Ready()->IsResolved() && !DailyLevels->SortedLevels().empty()) {
        dayCounter_ = DailyLevels->RegisterCounter(*DailyLevels->SortedLevels().front());
        // The completed counter is done with: the refresh asks for the next one, a second later.
        dayCounter_->OnComplete(this, [this] {
            dayCounter_ = nullptr;
            dayChange_ = plat::Tweens()
                             .DelayedCall(1.0f, this,
                                          [this] {
                                              dayChange_ = plat::Tween();
                                              RefreshVisuals();
                                          })
                             .SetRealTime();
        });
        return;
    }
    const std::int64_t ticks = ServerTime->CurrentTime().ticks;
    const std::int64_t left = plat::DateTime::TicksPerDay - ticks % plat::DateTime::TicksPerDay;
    // Whole seconds, and one more, so that the call comes just past midnight.
    const std::int64_t wholeSeconds = left / plat::DateTime::TicksPerSecond;
    // At 23:59:50.4 there are 9.6 seconds left, cut to 9 and raised to 10, so the call comes 0.4
    // seconds into the new day.
    const float seconds = static_cast<float>(wholeSeconds) + 1.0f;
    dayChange_ = plat::Tweens()
                     .DelayedCall(seconds, this,
                                  [this] {
                                      // Cleared before the refresh, so that the refresh can arm
                                      // the wait for the following day.
                                      dayChange_ = plat::Tween();
                                      RefreshVisuals();
                                  })
                     .SetRealTime();
}

void GachaButtonMediator::RefreshVisuals() {
    if (IsDestroyed() || !view) return;
    ScheduleDayChange();
    UpdateIndicator();
    if (gachaReady && ElementsActive()) view->ApplyDayLook(Today());
}

void GachaButtonMediator::UpdateIndicator() {
    // While a dialog is open the indicator is left as it is; the stack's change event brings
    // another refresh later.
    if (IsDestroyed() || !view || DialogStack->IsAnyDialogOpen() || !gachaReady || !Player->Data()) return;
    if (MetaSettingsPromise && !metaSettings) return;
    view->SetFreeGachaIndicator(GachaService->FreeRolls() >= 1 && GachaService->CanGacha(), ElementsActive(), Today());
}

void GachaButtonMediator::Open() {
    if (DialogStack->IsAnyDialogOpen() || !view->GachaDialog) return;
    view->GachaDialog->DirectOpen()->Finally(this, [this] { UpdateIndicator(); });
}
}  // namespace Harrowdel
