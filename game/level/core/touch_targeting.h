// Gestures on scene objects of one kind: each frame a targeter finds the object under the finger by a ray cast and
// tells the callbacks registered for it of presses, moves onto another object, holds and releases.
#pragma once

#include <vector>

#include "framework/engine/highlightable.h"
#include "platform/core/object.h"

namespace Harrowdel {

class IDiceView;
class ITileView;

// What a targeter stores; a callback implements any of the interfaces below, and each is tested for before a call.
template <class T>
class ITouchCallback {
  public:
    virtual ~ITouchCallback() = default;
};

// The finger went down; `target` is the object under it, or none.
template <class T>
class IOnTouchBegin : public virtual ITouchCallback<T> {
  public:
    virtual void Press(plat::Ref<T> target) = 0;
};

// The finger came onto another object (or off all of them), and right after a press on one.
template <class T>
class IOnTouchMove : public virtual ITouchCallback<T> {
  public:
    virtual void Move(plat::Ref<T> target) = 0;
};

// Every frame the finger stays on the same object, with the seconds it has stayed there.
template <class T>
class IOnTouchHold : public virtual ITouchCallback<T> {
  public:
    virtual void Hold(plat::Ref<T> target, float holdTime) = 0;
};

// The finger went up after a path of `distance` screen units.
template <class T>
class IOnTouchEnd : public virtual ITouchCallback<T> {
  public:
    virtual void Release(plat::Ref<T> target, float distance) = 0;
};

// The targeter's Blocked changed.
template <class T>
class IOnBlocked : public virtual ITouchCallback<T> {
  public:
    virtual void SetBlocked(bool blocked) = 0;
};

template <class T>
class ITouchTargeter {
  public:
    virtual ~ITouchTargeter() = default;
    virtual plat::Ref<T> Touched() const = 0;
    // Polls this frame's touch; the owner calls it once a frame while it wants gestures.
    virtual void Update() = 0;
    virtual bool Blocked() const = 0;
    virtual void SetBlocked(bool blocked) = 0;
    // While set, only this handler hears releases; none clears it.
    virtual void SetExclusiveTouchEndHandler(plat::Ref<IOnTouchEnd<T>> handler) = 0;
    // With no targets the callback hears every object; otherwise only the given ones.
    virtual void Add(plat::Ref<ITouchCallback<T>> callback, const std::vector<plat::Ref<T>>& explicitTargets = {}) = 0;
    virtual void Remove(plat::Ref<ITouchCallback<T>> callback) = 0;
    virtual void Remove(plat::Ref<ITouchCallback<T>> callback, plat::Ref<T> target) = 0;
    virtual void Toggle(plat::Ref<ITouchCallback<T>> callback, bool enabled) = 0;
};

class IGridTargeter : public virtual ITouchTargeter<ITileView> {};
class IDiceTargeter : public virtual ITouchTargeter<IDiceView> {};
// The HUD's targeter is also bound as the framework's IHudTargeter, whose Touched setter the hover feeds.
using IHudTouchTargeter = ITouchTargeter<IHighlightable>;

}  // namespace Harrowdel
