// A component that turns the pointer events reaching its object into listeners added from code or content, one entry
// for each kind of event it should answer.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/callback.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace plat {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<PointerEventData&> callback;
    };

    // A new entry for a kind of event; entries of one kind all run, in the order added.
    Entry& Add(EventTriggerType type);
    const std::vector<std::unique_ptr<Entry>>& Triggers() const { return triggers_; }

    void OnPointerEnter(PointerEventData& event) override { Raise(EventTriggerType::PointerEnter, event); }
    void OnPointerExit(PointerEventData& event) override { Raise(EventTriggerType::PointerExit, event); }
    void OnPointerDown(PointerEventData& event) override { Raise(EventTriggerType::PointerDown, event); }
    void OnPointerUp(PointerEventData& event) override { Raise(EventTriggerType::PointerUp, event); }
    void OnPointerClick(PointerEventData& event) override { Raise(EventTriggerType::PointerClick, event); }

  private:
    void Raise(EventTriggerType type, PointerEventData& event);
    std::vector<std::unique_ptr<Entry>> triggers_;
};

}  // namespace plat
