/*
 * Dresses an event dialog in its event's texts and colours, records the player's answer, and opens
 * such dialogs on request. Dispatch waits for the player record, lets the executor open its
 * dialog, then completes the executor, marks the message read and passes the answer on. The event
 * is reached through the executor each time, and both may be missing, in which case the colouring,
 * filling and marking steps do nothing.
 */
#include "game/timed/live_events/live_event_dialogs.h"

#include <memory>
#include <stdexcept>

#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/inject/context.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(EventDialogBase, Dialog, eventTitle, eventDescription);
PLAT_REGISTER(LiveEventDispatcher, plat::Object);

namespace {

glm::vec4 Vec(const plat::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

void ApplyMessageColor(plat::Text& text, const MessageTextColor& color) {
    text.SetColour(Vec(color.color));
    text.SetShadowColour(Vec(color.shadow));
    // A shadow colour with alpha 0 switches the shadow off altogether; any alpha above 0 shows it.
    text.SetShadowShown(color.shadow.a > 0.0f);
    text.SetOutlineColour(Vec(color.outline));
}

void BindLiveEventDispatcher(plat::Context& context) {
    context.Injection().Bind<ILiveEventDispatcher>().To<LiveEventDispatcher>().ToSingleton();
}

void EventDialogBase::SetLiveEvent(LiveEventExecutorRef liveEvent) {
    liveEvent_ = std::move(liveEvent);
    UpdateColors();
}

void EventDialogBase::UpdateColors() {
    // The frame's colours come first, so the event's text colours are laid over them. Without an
    // event the frame's colours stand, and UpdateEventColors is not called.
    Dialog::UpdateColors();
    LiveEventPtr event = liveEvent_ ? liveEvent_->Event() : nullptr;
    if (!event) return;
    if (eventTitle) ApplyMessageColor(*eventTitle, event->TitleColor());
    if (eventDescription) ApplyMessageColor(*eventDescription, event->DescriptionColor());
    UpdateEventColors();
}

void EventDialogMediatorCore::Fill(EventDialogBase& dialog) {
    LiveEventExecutorRef executor = dialog.LiveEvent();
    LiveEventPtr event = executor ? executor->Event() : nullptr;
    if (!event) return;
    // Without a language service the key itself is shown.
    auto text = [this](const std::string& key) { return Lang ? Lang->Get(key) : key; };
    if (dialog.eventTitle) {
        dialog.eventTitle->SetText(text(event->Title()));
        ApplyMessageColor(*dialog.eventTitle, event->TitleColor());
    }
    if (dialog.eventDescription) {
        dialog.eventDescription->SetText(text(event->Description()));
        ApplyMessageColor(*dialog.eventDescription, event->DescriptionColor());
    }
    dialog.SetColors(std::make_shared<DialogColor>(event->DialogColor()));
    // The new dialog colours are set before this call so that it works with them; being virtual,
    // it also reaches a derived dialog's UpdateEventColors.
    dialog.UpdateColors();
}

bool EventDialogMediatorCore::MarkRead(const EventDialogBase& dialog, const std::string& action) {
    LiveEventExecutorRef executor = dialog.LiveEvent();
    LiveEventPtr event = executor ? executor->Event() : nullptr;
    // False means that nothing was marked or saved, either for want of a loaded player record or
    // of an event.
    if (!player || !player->Data() || !event) return false;
    player->Data()->MarkMessageAsRead(event->Id(), dialog.Period(), action);
    player->Save(nullptr);
    return true;
}

plat::Ref<plat::Promise<std::string>> LiveEventDispatcher::Dispatch(LiveEventExecutorRef liveEvent) {
    auto answered = plat::MakePromise<std::string>();
    if (!liveEvent) {
        answered->ReportFail(plat::Error(std::invalid_argument("No live event to open")));
        return answered;
    }
    PlayerPromise.Get()->Then(
        this, [this, liveEvent, answered](const plat::Ref<kestrel::sync::ISyncable<Player>>& player) {
            liveEvent->OpenDialog()
                ->Then(this,
                       [liveEvent, player, answered](const std::string& result) {
                           liveEvent->Complete();
                           // The answer is recorded only if both event and record exist, but the
                           // promise below resolves with it regardless.
                           if (LiveEventPtr event = liveEvent->Event(); event && player && player->Data()) {
                               player->Data()->MarkMessageAsRead(event->Id(), liveEvent->Period(), result);
                               player->Save(nullptr);
                           }
                           answered->Resolve(result);
                       })
                .Fail(this, [answered](const plat::Error& error) { answered->ReportFail(error); });
        });
    return answered;
}

}  // namespace Harrowdel
