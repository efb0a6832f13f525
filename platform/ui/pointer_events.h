// Pointer events and the interfaces that UI components implement to receive them.
//
// The event system finds the topmost raycast target under the pointer and sends each event to the nearest object,
// from the hit object upwards, that has an enabled component implementing the event's interface.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/object.h"

namespace plat {

class GameObject;

// What a pointer event carries. Positions are in screen pixels from the bottom left.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    // The object under the pointer (the hit), and the ones holding the press and the drag.
    Ref<GameObject> pointerCurrent;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    // False once the press moved into a drag of another object: no click follows.
    bool eligibleForClick = false;
    // Set by a handler that took the event; it then goes no further.
    bool used = false;
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
// Goes to the object that took the pointer down, wherever the pointer is when it rises.
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
// A press and release on the same object, without a drag of another object in between.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
// Sent on pointer down to the object that would take a drag, before the drag threshold is passed.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
// The mouse wheel over an object.
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& event) = 0;
};

}  // namespace plat
