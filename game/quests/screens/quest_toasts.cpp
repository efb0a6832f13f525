/*
 * Chooses which quest gains deserve a banner and plays those banners one at a time. A request
 * passes from the container's signal to its mediator, which waits for the quest service, picks the
 * toasts by comparing each quest before and after its gain, and hands them back to the container.
 * The container chains one promise per toast, and each view slides in, fills its bar, waits and
 * slides out. A dialog that opens in the meantime resolves the cancel promise, which fails the
 * chain and stops the view on screen.
 */
#include "game/quests/screens/quest_toasts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "game/dialogs/dialog_stack.h"
#include "game/effects/effector.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(ToasterView, kestrel::engine::EngineComponent, title, description, progressBar, progressText, show, hide,
              fillTween, dingEffect);
PLAT_REGISTER(ToasterContainer, kestrel::engine::EngineComponent, hidePosition, showPosition);

// Rounds to the nearest whole number, so a bar passing 3.6 of 10 reads "4/10".
std::string ToasterView::ProgressText(float value, int max) {
    return fmt::format("{}/{}", static_cast<int>(std::nearbyint(value)), max);
}

void ToasterView::Show() {
    GameObject().SetActive(true);
}

void ToasterView::Hide() {
    GameObject().SetActive(false);
}

void ToasterView::SetPositions(plat::RectTransform* hidePosition, plat::RectTransform* showPosition) {
    hidePosition_ = plat::Ref<plat::RectTransform>(hidePosition);
    showPosition_ = plat::Ref<plat::RectTransform>(showPosition);
}

// The fill is held between 0 and 1, but the text is not capped: 12 of 10 shows a full bar and
// "12/10".
void ToasterView::SetBar(float value, int max) {
    // A target of 0 shows a full bar rather than dividing by it.
    if (progressBar)
        progressBar->SetFillAmount(max > 0 ? std::clamp(value / static_cast<float>(max), 0.0f, 1.0f) : 1.0f);
    if (progressText) progressText->SetText(ProgressText(value, max));
}

void ToasterView::Stop() {
    // The fill and the closing delay are tied to this view and the slide to its rectangle, so both
    // have to be cancelled before the banner is hidden.
    plat::Tweens().Cancel(this);
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform())) plat::Tweens().Cancel(rect);
    Hide();
}

void ToasterView::Slide(const plat::Ref<plat::RectTransform>& to, const kestrel::util::Tween& settings,
                        const plat::Ref<plat::Promise<>>& done) {
    auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform());
    // With no rectangle or no target there is nothing to move; resolving at once lets the rest of
    // the banner's sequence go on.
    if (!rect || !to) {
        done->Resolve();
        return;
    }
    plat::Tween tween = plat::tween::MoveRect(plat::Tweens(), *rect, to->AnchoredPosition(), settings.Duration());
    if (std::optional<plat::Ease> ease = kestrel::util::ToEngineEase(settings.Easing())) tween.SetEase(*ease);
    tween.SetDelay(settings.Delay()).OnComplete(this, [done] {
        if (done->IsPending()) done->Resolve();
    });
}

// Runs the banner's stages, each started by the end of the one before. The result promise resolves
// when the banner has slid out and is hidden. A caller cancels by failing it: the handler at the
// end stops the view, and the pending checks keep later stages from starting.
plat::Ref<plat::Promise<>> ToasterView::ShowProgress(const std::string& titleText, const std::string& descriptionText,
                                                     int start, int end, int max) {
    auto result = plat::MakePromise<>();
    Show();
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&GameObject().Transform()); rect && hidePosition_)
        rect->SetAnchoredPosition(hidePosition_->AnchoredPosition());
    if (title) title->SetText(titleText);
    if (description) description->SetText(descriptionText);
    // Views are reused, so the bar is reset to the starting value before the slide brings it into
    // sight.
    SetBar(static_cast<float>(start), max);

    auto shown = plat::MakePromise<>();
    Slide(showPosition_, show, shown);
    shown->Then(this, [this, result, start, end, max] {
        if (!result->IsPending()) return;
        const float from = static_cast<float>(start);
        const float span = static_cast<float>(end - start);
        // From 4 to 7 of 10, the halfway point gives 5.5: a fill of 0.55 and the text "6/10". The
        // clamp keeps an easing that overshoots from pushing the bar past its end value.
        auto step = [this, from, span, max](float v) { SetBar(from + std::clamp(v, 0.0f, 1.0f) * span, max); };
        plat::Tween fill = plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, fillTween.Duration(), step);
        if (std::optional<plat::Ease> ease = kestrel::util::ToEngineEase(fillTween.Easing())) fill.SetEase(*ease);
        fill.OnComplete(this, [this, result, end, max] {
            if (!result->IsPending()) return;
            SetBar(static_cast<float>(end), max);
            // The effect plays only for a bar that ends full, and only when an effect player is
            // available.
            if (end >= max && Effect::PlayerProvider())
                if (Effect* ding = dingEffect.Get()) (void)ding->Play(plat::Ref<plat::GameObject>(&GameObject()));
            // The filled banner stays for the fill's delay, then slides out.
            plat::Tweens().DelayedCall(fillTween.Delay(), this, [this, result] {
                if (!result->IsPending()) return;
                auto gone = plat::MakePromise<>();
                Slide(hidePosition_, hide, gone);
                gone->Then(this, [this, result] {
                    Hide();
                    if (result->IsPending()) result->Resolve();
                });
            });
        });
    });
    result->Fail(this, [this](const plat::Error&) { Stop(); });
    return result;
}

void ToasterContainer::RequestUpdate(const QuestProgressMap& delta) {
    // Requests that arrive while skipping are dropped, not kept for later.
    if (skip_) return;
    requestUpdated_.Dispatch(delta);
}

// Keeps one view per handle and makes it on first use, hidden and parked at the hide position.
// Toasts with the same handle share a view, which works only because they play strictly one after
// another. A handle that yields no view is not remembered, so a later request tries it again.
plat::Ref<ToasterView> ToasterContainer::ViewFor(const ToasterViewHandle& handle) {
    auto found = instances_.find(handle);
    if (found != instances_.end() && found->second) return found->second;
    auto made = const_cast<ToasterViewHandle&>(handle).Get(false, &GameObject().Transform());
    plat::Ref<ToasterView> view = made ? made->GetComponent<ToasterView>() : plat::Ref<ToasterView>();
    if (!view) return {};
    view->SetPositions(hidePosition.Peek(), showPosition.Peek());
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&view->GameObject().Transform()); rect && hidePosition)
        rect->SetAnchoredPosition(hidePosition->AnchoredPosition());
    view->Hide();
    instances_[handle] = view;
    return view;
}

// Builds the whole chain before anything plays. Resolving cancel stops it, and last settles with
// the final toast. Toasts without a view are left out and their neighbours are linked directly; if
// none has a view, last is the start promise itself and resolves at once.
void ToasterContainer::Toast(const std::vector<Harrowdel::Toast>& toasts, plat::Ref<plat::Promise<>>& cancel,
                             plat::Ref<plat::Promise<>>& last) {
    cancel = plat::MakePromise<>();
    auto start = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> previous = start;
    for (const Harrowdel::Toast& toast : toasts) {
        plat::Ref<ToasterView> view = ViewFor(toast.handle);
        if (!view) continue;
        auto link = plat::MakePromise<>();
        // The toast starts once the one before it has gone; a cancel fails every link still waiting or running.
        previous->Then(this, [view, link, toast] {
            if (!link->IsPending()) return;
            auto shown = view->ShowProgress(toast.title, toast.description, toast.start, toast.end, toast.max);
            shown->Then(view.Get(), [link] {
                if (link->IsPending()) link->Resolve();
            });
            shown->Fail(view.Get(), [link](const plat::Error& error) {
                if (link->IsPending()) link->ReportFail(error);
            });
            // Failure passes both ways between link and banner: a cancelled link stops its view,
            // and a failed banner fails its link. The pending checks end the exchange after one
            // round.
            link->Fail(view.Get(), [shown](const plat::Error& error) {
                if (shown->IsPending()) shown->ReportFail(error);
            });
        });
        // One failed toast fails every toast behind it, so last settles even when the chain
        // breaks.
        previous->Fail(this, [link](const plat::Error& error) {
            if (link->IsPending()) link->ReportFail(error);
        });
        cancel->Then(this, [link] {
            if (link->IsPending()) link->ReportFail(plat::Error(std::runtime_error("The toasts were cancelled")));
        });
        previous = link;
    }
    last = previous;
    // Resolved only after all links are joined, so the first toast cannot run ahead of its cancel
    // and failure handlers.
    start->Resolve();
}

void ToasterContainerMediator::OnRegister() {
    ViewMediator::OnRegister();
    view->RequestUpdated().AddListener(this, &ToasterContainerMediator::OnRequest);
}

void ToasterContainerMediator::OnDestroy() {
    StopListening();
    ViewMediator::OnDestroy();
}

void ToasterContainerMediator::OnRequest(const QuestProgressMap& delta) {
    // The delta map is rewritten by the next snapshot: the request keeps its own copy while it waits.
    if (!QuestService) return;
    QuestProgressMap copy = delta;
    // The quest service is ready once the special events are, whose quests join the list.
    QuestService->Ready()->Then(this, [this, copy] {
        // The record is fetched when the service is ready, not when the request came in, so the
        // toasts are judged by the progress stored at that time.
        std::shared_ptr<Harrowdel::Player> record = Player ? Player->Data() : nullptr;
        if (record && QuestService) Show(ChooseQuestToasts(*QuestService, *record, copy));
    });
}

// Returns the toasts for the gains worth announcing, in the map's order. It briefly writes to the
// player's own progress map in order to question the quest service about the past, so nothing may
// return or skip ahead between lowering a value and restoring it.
std::vector<Toast> ChooseQuestToasts(IQuestService& quests, Player& player, const QuestProgressMap& delta) {
    std::vector<Toast> toasts;
    QuestProgressMap& progress = player.quests.Progress;
    for (const auto& [key, gained] : delta) {
        if (gained == 0) continue;
        auto stored = progress.find(key);
        if (stored == progress.end()) continue;
        plat::Ref<IQuest> quest = quests.GetQuest(key, true);
        // A quest without a step or tier to show has no bar to fill.
        if (!quest || !quests.GetRewardGroup(quest)) continue;
        std::string title = quests.GetTitle(quest);
        // The quest as it stood before the gain: the stored value is lowered for these three questions only.
        const int now = stored->second;
        // With 7 stored and a gain of 3, the service is asked about 4, and then 7 is put back.
        stored->second = now - gained;
        const bool claimableBefore = quests.CanClaim(quest);
        const bool claimedBefore = quests.IsClaimed(quest);
        const float stepBefore = quests.GetStepProgress(quest);
        stored->second = now;
        const float stepAfter = quests.GetStepProgress(quest);
        const bool claimableAfter = quests.CanClaim(quest);
        // A quest that could be claimed or was claimed before the gain stays silent, so progress
        // beyond the target brings no second banner.
        if (claimedBefore || claimableBefore || !quest->ProgressBar()) continue;
        // Quests of other kinds toast on every gain. A progress quest does so only when it becomes
        // claimable or crosses a milestone; reaching a milestone exactly counts, starting on it
        // does not.
        bool toast = claimableAfter || !plat::Cast<IProgressQuest>(quest);
        for (float milestone : MILESTONES)
            if (stepBefore < milestone && milestone <= stepAfter) toast = true;
        if (!toast) continue;
        Toast shown;
        shown.handle = quests.GetToaster(quest);
        shown.title = std::move(title);
        shown.description = quests.GetDescription(quest);
        shown.max = quests.GetVisualCount(quest);
        // The upper bound is kept at 0 or more because std::clamp needs its bounds in order.
        shown.end = std::clamp(quests.GetVisualProgress(quest), 0, std::max(shown.max, 0));
        // An inverted quest's bar climbs as its value falls.
        plat::Ref<IProgressQuest> progressQuest = plat::Cast<IProgressQuest>(quest);
        const int climbed = progressQuest && progressQuest->Inverted() ? -gained : gained;
        // Showing 7 after a gain of 3, the bar runs from 4 to 7. An inverted quest showing 5 after
        // its value fell by 2 runs from 3 to 5. A gain larger than the shown value starts at 0.
        shown.start = std::max(shown.end - climbed, 0);
        toasts.push_back(std::move(shown));
    }
    return toasts;
}

void ToasterContainerMediator::Show(std::vector<Harrowdel::Toast> toasts) {
    if (toasts.empty() || !view) return;
    // Prefabs are loaded first because the container makes its views from these handles in the
    // Toast call below.
    for (Harrowdel::Toast& toast : toasts)
        if (ResourceManager && !toast.handle.Empty()) ResourceManager->LoadPrefab(toast.handle);
    plat::Ref<plat::Promise<>> last;
    view->Toast(toasts, cancel_, last);
    if (!listening_ && DialogStack) {
        DialogStack->DialogsChange().AddListener(this, &ToasterContainerMediator::OnDialogsChange);
        listening_ = true;
    }
    // Attached after the listener is added: if no toast had a view, last has already resolved and
    // the listener must still be removed.
    last->Finally(this, [this] { StopListening(); });
}

void ToasterContainerMediator::OnDialogsChange() {
    // The signal also comes when dialogs close; only an open dialog cancels the toasts.
    if (!DialogStack || !DialogStack->IsAnyDialogOpen() || !cancel_) return;
    if (cancel_->IsPending()) cancel_->Resolve();
}

void ToasterContainerMediator::StopListening() {
    // The flag makes this harmless to call twice, as happens when the toasts end and the mediator
    // is destroyed later.
    if (!listening_ || !DialogStack) return;
    DialogStack->DialogsChange().RemoveListener(this, &ToasterContainerMediator::OnDialogsChange);
    listening_ = false;
}

void ToasterContainer::OnDestroy() {
    instances_.clear();
    EngineComponent::OnDestroy();
}

}  // namespace Harrowdel
