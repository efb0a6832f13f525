// The dialog that shows one live event: its title and description in the event's own text colours, over the
// event's dialog colours. A concrete event's dialog derives from EventDialog and brings its layout and buttons; its
// mediator derives from EventDialogMediator, which marks the message read with the answer the dialog closes with.
// The dispatcher opens an executor's dialog once the player record is there, completes the executor with the
// answer and keeps the answer in the record.
#pragma once

#include <string>
#include <tuple>

#include "game/data/live_events.h"
#include "game/dialogs/dialog.h"
#include "game/dialogs/dialog_command.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace plat {
class Text;
}

namespace Harrowdel {

class IEventDialog {
  public:
    virtual ~IEventDialog() = default;
    virtual LiveEventExecutorRef LiveEvent() const = 0;
    virtual void SetLiveEvent(LiveEventExecutorRef liveEvent) = 0;
};

// What every event dialog shares, whatever its executor's type.
class EventDialogBase : public Dialog, public virtual IEventDialog {
  public:
    plat::Ref<plat::Text> eventTitle;
    plat::Ref<plat::Text> eventDescription;

    LiveEventExecutorRef LiveEvent() const override { return liveEvent_; }
    // Keeps the executor and refreshes the colours with its event's.
    void SetLiveEvent(LiveEventExecutorRef liveEvent) override;
    plat::Ref<plat::Text> EventTitle() const { return eventTitle; }
    plat::Ref<plat::Text> EventDescription() const { return eventDescription; }
    // The period of the occurrence shown; 0 without an executor.
    int Period() const { return liveEvent_ ? liveEvent_->Period() : 0; }

    // The frame's colours, then the title's and description's shadow and outline from the event.
    void UpdateColors() override;

  protected:
    // For a derived dialog's own parts; nothing here.
    virtual void UpdateEventColors() {}

  private:
    LiveEventExecutorRef liveEvent_;
};

// E is the executor type the dialog shows.
template <class E>
class EventDialog : public EventDialogBase {
  public:
    plat::Ref<E> EventExecutor() const { return plat::Cast<E>(LiveEvent()); }
};

// Gives the text the colour, shadow and outline of the event's text colour.
void ApplyMessageColor(plat::Text& text, const MessageTextColor& color);

// The parts of the mediator that do not depend on the dialog's type.
class EventDialogMediatorCore {
  public:
    plat::InjectOptional<SyncablePlayerPromise> PlayerPromise;
    plat::InjectOptional<ILang> Lang;

  protected:
    virtual ~EventDialogMediatorCore() = default;
    // Writes the event's texts and colours into the dialog.
    void Fill(EventDialogBase& dialog);
    // The read mark with the action, saved; true when there was a record to mark.
    bool MarkRead(const EventDialogBase& dialog, const std::string& action);

    plat::Ref<kestrel::sync::ISyncable<Player>> player;
};

// D is the dialog's type, E its executor's.
template <class D, class E>
class EventDialogMediator : public DialogMediator<D>, public EventDialogMediatorCore {
  public:
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override {
        Fill(*this->view);
        plat::Ref<plat::Promise<>> opened = DialogMediator<D>::OnPreOpen(reshow);
        if (!PlayerPromise) return opened;
        plat::Ref<SyncablePlayerPromise> arriving = PlayerPromise.Get();
        auto done = plat::MakePromise<>();
        arriving->Then(this, [this](const plat::Ref<kestrel::sync::ISyncable<Player>>& synced) {
            player = synced;
            Ready(synced);
        });
        // The opening completes only once the player is there.
        opened->Then(this, [this, arriving, done] {
            arriving->Then(this, [done](const plat::Ref<kestrel::sync::ISyncable<Player>>&) {
                if (done->IsPending()) done->Resolve();
            });
        });
        return done;
    }

    using DialogMediator<D>::Close;
    // Marks the message read with the action and closes the dialog while it is still open.
    void Close(std::string action) override {
        MarkRead(*this->view, action);
        if (this->view->IsOpen()) DialogMediator<D>::Close(std::move(action));
    }

  protected:
    // Called once the player record is there; nothing here.
    virtual void Ready(const plat::Ref<kestrel::sync::ISyncable<Player>>&) {}
};

class IEventDialogSignal {
  public:
    virtual ~IEventDialogSignal() = default;
    virtual void Dispatch(DialogOptions options, LiveEventExecutorRef liveEvent) = 0;
};

// Opens the dialog of an executor of type E.
template <class E>
class EventDialogSignal : public DialogSignal<plat::Ref<E>>, public IEventDialogSignal {
  public:
    using DialogSignal<plat::Ref<E>>::Dispatch;
    void Dispatch(DialogOptions options, LiveEventExecutorRef liveEvent) override {
        DialogSignal<plat::Ref<E>>::Dispatch(std::move(options), plat::Cast<E>(liveEvent));
    }
};

// Hands the signal's executor to the dialog as it shows.
template <class D, class E>
class EventDialogCommand : public DialogCommand<D, plat::Ref<E>> {
  protected:
    void OnShow(D& dialog) override { dialog.SetLiveEvent(LiveEventExecutorRef(std::get<0>(this->Payload()))); }
};

class ILiveEventDispatcher {
  public:
    virtual ~ILiveEventDispatcher() = default;
    // Opens the executor's dialog once the player record is there; resolves with the dialog's answer.
    virtual plat::Ref<plat::Promise<std::string>> Dispatch(LiveEventExecutorRef liveEvent) = 0;
};

class LiveEventDispatcher : public plat::Object, public ILiveEventDispatcher {
  public:
    plat::Inject<SyncablePlayerPromise> PlayerPromise;

    plat::Ref<plat::Promise<std::string>> Dispatch(LiveEventExecutorRef liveEvent) override;
};

}  // namespace Harrowdel
