/*
 * Runs a strip of tabs: Select moves one button to its lifted place and the others back to rest,
 * with their icons scaled to match. Notification marks are shown and hidden per tab, and a click
 * on a tab runs that tab's own listeners before the general TabClicked event. The calls that move
 * tabs or change marks go through Init first, which looks up the rectangles and pulsers they work
 * on.
 */
#include "game/dialogs/dialog_tab_buttons.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_RECORD(DialogTab, button, icon, notification);
PLAT_REGISTER(DialogTabButtons, kestrel::engine::EngineComponent, entries);

void DialogTabButtons::Awake() {
    EngineComponent::Awake();
    Init();
}

// The body runs once, from Awake or from an earlier call that needs the tabs, so the strip can be
// used before it has woken.
void DialogTabButtons::Init() {
    if (initialized_) return;
    for (auto& entry : entries.list) {
        if (entry.button) entry.buttonRt = entry.button->GameObject().GetComponent<plat::RectTransform>();
        if (!entry.notification) continue;
        auto pulser = entry.notification->GameObject().GetComponentInChildren<kestrel::util::ITweenPulser>(true);
        entry.pulser = pulser.Peek();
        // The raw pulser pointer keeps nothing alive; this reference to the same object tells,
        // through IsReadable, whether the pointer may still be used.
        entry.pulserOwner = pulser ? plat::Ref<plat::Object>(plat::AsObject(pulser.Peek())) : plat::Ref<plat::Object>();
        entry.notification->GameObject().SetActive(false);
    }
    initialized_ = true;
}

plat::Ref<plat::GameObject> DialogTabButtons::GetButtonRoot(int index) {
    Init();
    auto& button = entries[index].button;
    return button ? plat::Ref<plat::GameObject>(&button->GameObject()) : plat::Ref<plat::GameObject>();
}

void DialogTabButtons::Select(int index, bool instant) {
    Init();
    // An index that fits no tab, such as -1, drops them all.
    for (int i = 0; i < entries.Count(); ++i) {
        if (i == index)
            AnimateToLiftedState(entries[i], instant);
        else
            AnimateToNormalState(entries[i], instant);
    }
}

// Full travel is 40 units in 0.2 s, and a tab already part way gets only the rest of that time: y
// = 0 gives 0.2, y = -30 gives (40 - 30) / 40 * 0.2 = 0.05, and -40 or beyond gives zero or less,
// which the caller treats as an immediate move.
float DialogTabButtons::LiftTime(float anchoredY, bool instant) {
    return instant ? 0.0f : (-POS - std::fabs(anchoredY)) / -POS * DURATION;
}

// The mirror of LiftTime, growing with the distance from rest: -10 gives 10 / 40 * 0.2 = 0.05, and
// 0 gives no tween.
float DialogTabButtons::DropTime(float anchoredY, bool instant) {
    return instant ? 0.0f : std::fabs(anchoredY) / -POS * DURATION;
}

void DialogTabButtons::AnimateToLiftedState(DialogTab& entry, bool instant) {
    if (!entry.buttonRt) return;
    float time = LiftTime(entry.buttonRt->AnchoredPosition().y, instant);
    // A tween still running towards the other state would fight the new move, so it is cancelled
    // first.
    plat::Tweens().Cancel(&entry.buttonRt->GameObject());
    glm::vec2 lifted{entry.buttonRt->AnchoredPosition().x, POS};
    if (time <= 0.0f)
        entry.buttonRt->SetAnchoredPosition(lifted);
    else
        plat::tween::MoveRect(plat::Tweens(), *entry.buttonRt, lifted, time);
    // The icon uses the button's time, so scale and position finish together.
    if (!entry.icon) return;
    plat::Tweens().Cancel(entry.icon.Peek());
    if (time <= 0.0f)
        entry.icon->Transform().SetLocalScale(glm::vec3(SCALE));
    else
        plat::tween::Scale(plat::Tweens(), entry.icon->Transform(), glm::vec3(SCALE), time);
}

void DialogTabButtons::AnimateToNormalState(DialogTab& entry, bool instant) {
    if (!entry.buttonRt) return;
    float time = DropTime(entry.buttonRt->AnchoredPosition().y, instant);
    plat::Tweens().Cancel(&entry.buttonRt->GameObject());
    glm::vec2 rest{entry.buttonRt->AnchoredPosition().x, 0.0f};
    if (time <= 0.0f)
        entry.buttonRt->SetAnchoredPosition(rest);
    else
        plat::tween::MoveRect(plat::Tweens(), *entry.buttonRt, rest, time);
    if (!entry.icon) return;
    plat::Tweens().Cancel(entry.icon.Peek());
    if (time <= 0.0f)
        entry.icon->Transform().SetLocalScale(glm::vec3(1.0f));
    else
        plat::tween::Scale(plat::Tweens(), entry.icon->Transform(), glm::vec3(1.0f), time);
}

// Adding one mark restarts the pulse of every shown mark, so that they all pulse in step.
void DialogTabButtons::AddNotification(int index) {
    Init();
    auto& added = entries[index];
    // A mark that is already up returns here, so a repeated add does not restart the pulses.
    if (!added.notification || added.notification->GameObject().ActiveSelf()) return;
    std::vector<bool> shown;
    shown.reserve(8);
    for (auto& entry : entries.list)
        shown.push_back(entry.notification && entry.notification->GameObject().ActiveSelf());
    // Which marks are up must be noted before ClearNotifications hides them, with the new one
    // counted in.
    shown[index] = true;
    ClearNotifications();
    for (int i = 0; i < entries.Count(); ++i) {
        auto& entry = entries[i];
        if (!shown[i] || !entry.notification) continue;
        entry.notification->GameObject().SetActive(true);
        if (entry.pulser && entry.pulserOwner.IsReadable()) {
            entry.notification->SetLocalScale(glm::vec3(1.0f));
            auto* component = dynamic_cast<plat::Component*>(entry.pulserOwner.Peek());
            if (component) entry.pulser->Pulse(component->GameObject());
        }
    }
}

void DialogTabButtons::HideMark(DialogTab& entry) {
    if (!entry.notification) return;
    entry.notification->GameObject().SetActive(false);
    if (entry.pulser && entry.pulserOwner.IsReadable()) {
        if (auto* component = dynamic_cast<plat::Component*>(entry.pulserOwner.Peek()))
            entry.pulser->Cancel(component->GameObject());
        // The pulse may have been cut off at any size, so the mark goes back to full scale for its
        // next showing.
        entry.notification->SetLocalScale(glm::vec3(1.0f));
    }
}

void DialogTabButtons::RemoveNotification(int index) {
    Init();
    HideMark(entries[index]);
}

void DialogTabButtons::ClearNotifications() {
    Init();
    for (auto& entry : entries.list) HideMark(entry);
}

void DialogTabButtons::AddClickListener(int index, plat::Callback<> listener) {
    // The slots are counted once, at the first add, so entries must be complete by then; at()
    // throws for an index outside them.
    if (listeners_.empty()) listeners_.resize(entries.list.size());
    auto& list = listeners_.at(index);
    if (list.capacity() == 0) list.reserve(2);
    list.push_back(std::move(listener));
}

void DialogTabButtons::RemoveClickListener(int index, const plat::Callback<>& listener) {
    if (listeners_.empty()) return;
    auto& list = listeners_.at(index);
    std::erase_if(list, [&](const plat::Callback<>& entry) { return entry.Key() == listener.Key(); });
}

void DialogTabButtons::Event_TabClicked(int index) {
    if (!interactable_ || clickDelayer_) return;
    if (!listeners_.empty() && !listeners_.at(index).empty()) {
        // A copy, so that listeners may add or remove listeners while they run.
        std::vector<plat::Callback<>> copy = listeners_[index];
        for (auto& listener : copy) listener.Invoke();
    }
    // A listener that has just run may have called DelayClickHandling; TabClicked then fires when
    // that promise resolves. The member is emptied first, since a delayer left in it would make
    // the check at the top ignore later clicks.
    if (clickDelayer_) {
        auto delayer = std::move(clickDelayer_);
        clickDelayer_ = {};
        delayer->Then(this, [this, index] { tabClicked_.Dispatch(index); });
        return;
    }
    tabClicked_.Dispatch(index);
}

void DialogTabButtons::OnDestroy() {
    listeners_.clear();
    EngineComponent::OnDestroy();
}

}  // namespace Harrowdel
