#include "platform/ui/event_trigger.h"

#include "platform/core/reflect.h"

namespace plat {

PLAT_ENUM(EventTriggerType, PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick);
PLAT_REGISTER(EventTrigger, Component);

EventTrigger::Entry& EventTrigger::Add(EventTriggerType type) {
    triggers_.push_back(std::make_unique<Entry>());
    triggers_.back()->eventID = type;
    return *triggers_.back();
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& event) {
    // A listener may add entries: walk the ones there were when the event came.
    std::size_t count = triggers_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (triggers_[i]->eventID == type) triggers_[i]->callback.Dispatch(event);
}

}  // namespace plat
