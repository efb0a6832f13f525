/*
 * Keeps a queue of requests and shows the overlay as its first entry demands. Show, Hide and the
 * button change the queue and then call Refresh, which sets the parts, the time scale, the game
 * hold and the message; once the queue is empty it also turns the canvas off and resolves the
 * waiting promises. Requests with a button stay ahead of those without. Visibility is not stored
 * but read from the queue, so the queue must change before Refresh runs. The spinner turns itself
 * with a looping tween that lives from enable to disable.
 */
#include "framework/engine/loading_overlay.h"

#include <algorithm>

#include "framework/engine/engine_services.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

plat::Ref<plat::Promise<>> LoadingOverlay::WaitUntilHidden() {
    auto promise = plat::MakePromise<>();
    if (!IsVisible())
        promise->Resolve();
    else
        hidePromises.push_back(promise);
    return promise;
}

bool LoadingOverlay::MessageShown() const {
    return messageLabel && !messageLabel->Content().empty();
}

void LoadingOverlay::SetShown(const plat::Ref<plat::Component>& part, bool shown) {
    if (part) part->GameObject().SetActive(shown);
}

void LoadingOverlay::SetMessage(std::string message) {
    // The text goes in first because MessageShown reads it back from the label. No request stores
    // it, so the next Refresh that renews the message replaces it.
    if (messageLabel) messageLabel->SetText(std::move(message));
    bool row = IsVisible() && MessageShown();
    if (messageLabel) messageLabel->GameObject().SetActive(row);
    if (messageIcon) messageIcon->GameObject().SetActive(row);
}

void LoadingOverlay::ShowSpinner(bool flag) {
    // Lasts until the next Refresh, which sets the spinner again from the first request.
    if (IsVisible() && MessageShown() && spinner) spinner->GameObject().SetActive(flag);
}

void LoadingOverlay::Show(plat::Ref<plat::Object> requester) {
    Show(std::move(requester), false, std::nullopt, std::nullopt, {});
}

void LoadingOverlay::Show(plat::Ref<plat::Object> requester, bool closeWithButton, std::optional<std::string> message,
                          std::optional<std::string> buttonTextKey, std::function<void()> onButtonClicked) {
    // Must run before the buttons are counted, since erasing shifts the indices. Requests whose
    // requester is gone are dropped here too.
    std::erase_if(requests,
                  [&](const Request& r) { return !r.requester || r.requester.Identity() == requester.Identity(); });
    int lastButton = -1;
    for (int i = 0; i < int(requests.size()); ++i)
        if (requests[std::size_t(i)].hasButton) lastButton = i;
    bool buttonBefore = lastButton >= 0;
    bool hasMessage = message.has_value();

    Request request{requester, closeWithButton, std::move(message),
                    closeWithButton ? std::move(onButtonClicked) : nullptr};
    if (closeWithButton) {
        if (ILabelLocalizer* localizer = buttonLabelLocalizer.Peek()) {
            // The label's own key is saved once, before the first change. If it was "ok" and one
            // request sets "retry", a later one without a key brings "ok" back.
            if (!originalButtonKey) originalButtonKey = localizer->Key();
            localizer->SetKey(buttonTextKey ? *buttonTextKey : *originalButtonKey);
        }
        // Goes behind the last button request and ahead of the plain ones: with [B1, S1]
        // lastButton is 0, so B2 lands at 1 and gives [B1, B2, S1]. With no button queued it
        // becomes the first.
        requests.insert(requests.begin() + (lastButton + 1), std::move(request));
    } else {
        requests.push_back(std::move(request));
    }
    if (canvas) canvas->GameObject().SetActive(true);
    // With a button request already in front, the new one queues behind it and must not disturb
    // the message on show.
    Refresh((closeWithButton || hasMessage) && !buttonBefore);
}

void LoadingOverlay::Hide(plat::Ref<plat::Object> requester) {
    std::erase_if(requests, [&](const Request& r) {
        // The requester's button request stays: it goes by the button, by Hide() without a
        // requester, or once its requester is gone.
        return !r.requester || (r.requester.Identity() == requester.Identity() && !r.hasButton);
    });
    Refresh(true);
}

void LoadingOverlay::Hide() {
    requests.clear();
    Refresh(true);
}

LoadingOverlay::Mode LoadingOverlay::CurrentMode() const {
    if (requests.empty() || !requests.front().hasButton) {
        if (requests.empty()) return Mode::OnlySpinner;
        const std::optional<std::string>& message = requests.front().message;
        // An empty message counts as none, so "" gives OnlySpinner.
        return message.has_value() && !message->empty() ? Mode::SpinnerWithMessage : Mode::OnlySpinner;
    }
    return Mode::ButtonWithMessage;
}

void LoadingOverlay::Refresh(bool refreshMessage) {
    auto& time = plat::Engine::Current().Time();
    if (!requests.empty()) {
        const Request& first = requests.front();
        SetShown(dimming, true);
        SetShown(spinner, !first.hasButton);
        SetShown(button, first.hasButton);
        time.SetTimeScale(0.0f);
        HoldGame(true);
    } else {
        SetShown(dimming, false);
        SetShown(spinner, false);
        SetShown(button, false);
        HoldGame(false);
        time.SetTimeScale(1.0f);
    }
    // Runs after the queue has changed, because SetMessage shows the row only while the overlay is
    // visible. An empty queue blanks the text and hides the row.
    if (refreshMessage) SetMessage(requests.empty() ? std::string() : requests.front().message.value_or(""));
    if (!requests.empty()) return;
    if (canvas) canvas->GameObject().SetActive(false);
    // Taken out first: a listener may ask to wait again.
    auto waiting = std::move(hidePromises);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before listeners
    // add to it.
    hidePromises.clear();
    for (auto& promise : waiting) promise->Resolve();
}

void LoadingOverlay::HoldGame(bool hold) {
    // Refresh calls this on every change; the flag lets through only real changes, so each Hold
    // and Claim is matched by one Release.
    if (hold == holding_) return;
    holding_ = hold;
    if (hold) {
        plat::Engine::Current().Time().Hold();
        kestrel::engine::BackKey::Claim();
        return;
    }
    // Also when the overlay goes with its engine: the back key's claim is the whole application's.
    if (plat::Engine::Exists()) plat::Engine::Current().Time().Release();
    kestrel::engine::BackKey::Release();
}

void LoadingOverlay::OnDestroy() {
    HoldGame(false);
}

void LoadingOverlay::OnButton() {
    if (requests.empty()) return;
    // Taken out of the queue before the callback runs, because the callback may call Show or Hide
    // and reshape the vector. If it shows something new, the Refresh below finds the queue filled
    // and the overlay stays up without resolving the waiters.
    Request first = std::move(requests.front());
    requests.erase(requests.begin());
    if (first.callback) first.callback();
    Refresh(true);
}

void LoadingOverlay::Awake() {
    if (!Transform().Parent()) GameObject().KeepAcrossLoads();
    if (canvas) canvas->GameObject().SetActive(false);
    SetShown(dimming, false);
    SetShown(spinner, false);
    SetShown(button, false);
    SetMessage("");
    if (button) button->onClick.AddListener(this, &LoadingOverlay::OnButton);
}

void LoadingOverlay::Update() {
    plat::UiSystem* ui = plat::UiSystem::Current();
    if (!ui || !IsVisible() || !button || !button->GameObject().ActiveInHierarchy()) return;
    // The back key acts as a press of the button, and does nothing while only the spinner shows.
    if (ui->InputDevice().KeyReleased(plat::Key::Escape)) OnButton();
}

void LoadingSpinner::Awake() {
    rt = dynamic_cast<plat::RectTransform*>(&Transform());
}

void LoadingSpinner::OnEnable() {
    if (!rt) return;
    anchored_ = rt->AnchoredPosition();
    positionChecked_ = false;
    // Goes from 0 to -360 degrees, which look the same, so the restart has no visible jump. With
    // fullSpinDuration 2, half a second gives -90. Real time is needed because the overlay sets
    // the time scale to 0.
    tweenId = plat::tween::Value(plat::Tweens(), this, 0.0f, -360.0f, fullSpinDuration, &LoadingSpinner::Step)
                  .SetEase(plat::Ease::Linear)
                  .SetLoops(-1, plat::LoopType::Restart)
                  .SetRealTime()
                  .Id();
}

void LoadingSpinner::OnDisable() {
    plat::Tweens().Cancel(tweenId, false);
}

void LoadingSpinner::Step(float angle) {
    // A layout may move the spinner once after it was enabled; it is put back until it stays.
    if (!positionChecked_) {
        glm::vec2 d = rt->AnchoredPosition() - anchored_;
        // The squared distance is compared, so the limit is a shift of about 0.00001 units. A
        // larger shift leaves the flag unset and the next step checks again.
        if (d.x * d.x + d.y * d.y < 1e-10f) positionChecked_ = true;
        rt->SetAnchoredPosition(anchored_);
    }
    glm::vec3 euler = rt->LocalEulerAngles();
    rt->SetLocalEulerAngles({euler.x, euler.y, angle});
}

PLAT_REGISTER(LoadingOverlay, plat::Component, spinner, dimming, button, buttonLabelLocalizer, messageIcon,
              messageLabel, spinnerRotateDuration, canvas);
PLAT_REGISTER(LoadingSpinner, plat::Component, fullSpinDuration);

}  // namespace Harrowdel
