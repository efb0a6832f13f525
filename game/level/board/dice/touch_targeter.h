// The touch targeters of the level: each follows the toucher's one finger over scene objects of one kind and tells
// the registered callbacks what it does there. The grid and dice targeters find the object under the finger by a
// ray cast; the HUD targeter is told by the pointer's hover.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/highlightable.h"
#include "framework/engine/toucher.h"
#include "game/dialogs/overlay_signal.h"
#include "game/dice/dice_view.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/touch_targeting.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

template <class T>
class TouchTargeter : public plat::Object,
                      public virtual ITouchTargeter<T>,
                      public kestrel::touch::IOnTouchBegin,
                      public kestrel::touch::IOnTouchMove,
                      public kestrel::touch::IOnTouchEnd {
  public:
    using Callback = plat::Ref<ITouchCallback<T>>;
    using Callbacks = std::vector<Callback>;

    TouchTargeter(plat::Ref<kestrel::touch::IToucher> toucher, plat::Ref<kestrel::engine::ICamera> camera,
                  plat::Ref<kestrel::engine::IPhysics> physics, plat::Ref<kestrel::engine::ITime> time,
                  plat::Ref<OverlaySignal> overlaySignal)
        : toucher_(std::move(toucher)),
          camera_(std::move(camera)),
          physics_(std::move(physics)),
          time_(std::move(time)) {
        // While an overlay menu shows, nothing on the board may be touched through it.
        if (overlaySignal) overlaySignal->AddListener(this, &TouchTargeter::SetBlocked);
    }

    plat::Ref<T> Touched() const override { return touched_; }
    void Update() override { AddTouchCallbacks(); }
    bool Blocked() const final { return blocked_; }

    void SetBlocked(bool value) final {
        blocked_ = value;
        if (value) touched_ = {};
        Callbacks told = touchTargeters_;
        for (const auto& [target, list] : explicitTargeters_) told.insert(told.end(), list.begin(), list.end());
        for (const Callback& callback : told)
            if (auto* blocked = AsCallback<IOnBlocked<T>>(callback)) blocked->SetBlocked(blocked_);
    }

    void SetExclusiveTouchEndHandler(plat::Ref<Harrowdel::IOnTouchEnd<T>> handler) final {
        exclusiveTouchEndHandler_ = std::move(handler);
    }

    void Add(Callback callback, const std::vector<plat::Ref<T>>& explicitTargets = {}) final {
        if (explicitTargets.empty()) {
            if (!Contains(touchTargeters_, callback)) touchTargeters_.push_back(std::move(callback));
            return;
        }
        for (const plat::Ref<T>& target : explicitTargets) {
            Callbacks& list = ExplicitList(target);
            if (!Contains(list, callback)) list.push_back(callback);
        }
    }

    void Remove(Callback callback) final {
        std::erase(touchTargeters_, callback);
        RemoveExplicitTargeter(callback);
    }

    // The target does not narrow the removal: the callback leaves every explicit list.
    void Remove(Callback callback, plat::Ref<T> /*target*/) final { RemoveExplicitTargeter(callback); }

    void Toggle(Callback callback, bool enabled) final {
        if (enabled)
            Add(std::move(callback));
        else
            Remove(std::move(callback));
    }

    // The toucher's handlers.
    void OnTouchBegin(kestrel::touch::TouchInput input) final {
        OnTouch(input);
        Press(GetTargetersFor(touched_));
        if (Present(touched_)) Move(GetTargetersFor(touched_));
    }

    void OnTouchMove(kestrel::touch::TouchInput input) override {
        plat::Ref<T> previous = touched_;
        OnTouch(input);
        if (!Same(previous, touched_))
            Move(GetTargetersFor(touched_));
        else
            Hold(GetTargetersFor(touched_));
    }

    void OnTouchEnd(kestrel::touch::TouchInput /*input*/, float dragDistance) final {
        touchTime_ = 0.0f;
        Callbacks told;
        if (exclusiveTouchEndHandler_)
            told.push_back(Callback(exclusiveTouchEndHandler_));
        else
            told = GetTargetersFor(touched_);
        // The release goes to the last target found while the finger was down.
        plat::Ref<T> released = touched_;
        for (const Callback& callback : told)
            if (auto* end = AsCallback<Harrowdel::IOnTouchEnd<T>>(callback)) end->Release(released, dragDistance);
        touched_ = {};
    }

    float TouchTime() const { return touchTime_; }

  protected:
    virtual void AddTouchCallbacks() { toucher_->Touch(this, this, this); }

    // The first T on the object of a collider along the camera's ray through the touch.
    virtual plat::Ref<T> HitTarget(const kestrel::touch::TouchInput& input) {
        plat::Ray ray = camera_->ScreenPointToRay(glm::vec3(input.position, 0.0f));
        for (const plat::RaycastHit& hit : physics_->RaycastAll(ray, std::numeric_limits<float>::infinity())) {
            if (!hit.collider) continue;
            if (plat::Ref<T> found = hit.collider->GameObject().template GetComponent<T>()) return found;
        }
        return {};
    }

    // Who hears about `target`: while explicit registrations exist they alone do.
    Callbacks GetTargetersFor(const plat::Ref<T>& target) const {
        Callbacks result;
        if (blocked_) return result;
        if (explicitTargeters_.empty()) return touchTargeters_;
        if (Present(target)) {
            for (const auto& [key, list] : explicitTargeters_)
                if (key == target) return list;
            return result;
        }
        for (const auto& [key, list] : explicitTargeters_) result.insert(result.end(), list.begin(), list.end());
        return result;
    }

    void Press(const Callbacks& told) {
        touchTime_ = 0.0f;
        for (const Callback& callback : told)
            if (auto* begin = AsCallback<Harrowdel::IOnTouchBegin<T>>(callback)) begin->Press(touched_);
    }
    void Move(const Callbacks& told) {
        touchTime_ = 0.0f;
        for (const Callback& callback : told)
            if (auto* move = AsCallback<Harrowdel::IOnTouchMove<T>>(callback)) move->Move(touched_);
    }
    void Hold(const Callbacks& told) {
        touchTime_ += time_ ? time_->DeltaTime() : 0.0f;
        for (const Callback& callback : told)
            if (auto* hold = AsCallback<IOnTouchHold<T>>(callback)) hold->Hold(touched_, touchTime_);
    }

    static bool Present(const plat::Ref<T>& target) { return static_cast<bool>(target); }
    // A destroyed object counts as none.
    static bool Same(const plat::Ref<T>& a, const plat::Ref<T>& b) {
        if (!Present(a) || !Present(b)) return Present(a) == Present(b);
        return a == b;
    }

    plat::Ref<T> touched_;

  private:
    template <class I>
    static I* AsCallback(const Callback& callback) {
        return callback.IsReadable() ? dynamic_cast<I*>(callback.Get()) : nullptr;
    }
    static bool Contains(const Callbacks& list, const Callback& callback) {
        return std::find(list.begin(), list.end(), callback) != list.end();
    }

    void OnTouch(const kestrel::touch::TouchInput& input) { touched_ = HitTarget(input); }

    Callbacks& ExplicitList(const plat::Ref<T>& target) {
        for (auto& [key, list] : explicitTargeters_)
            if (key == target) return list;
        return explicitTargeters_.emplace_back(target, Callbacks{}).second;
    }

    void RemoveExplicitTargeter(const Callback& callback) {
        for (auto& [key, list] : explicitTargeters_) std::erase(list, callback);
        std::erase_if(explicitTargeters_, [](const auto& entry) { return entry.second.empty(); });
    }

    plat::Ref<kestrel::touch::IToucher> toucher_;
    plat::Ref<kestrel::engine::ICamera> camera_;
    plat::Ref<kestrel::engine::IPhysics> physics_;
    plat::Ref<kestrel::engine::ITime> time_;
    Callbacks touchTargeters_;
    // In registration order, so a touch on nothing tells the lists in the order they were made.
    std::vector<std::pair<plat::Ref<T>, Callbacks>> explicitTargeters_;
    plat::Ref<Harrowdel::IOnTouchEnd<T>> exclusiveTouchEndHandler_;
    float touchTime_ = 0.0f;
    bool blocked_ = false;
};

class GridTargeter : public TouchTargeter<ITileView>, public IGridTargeter {
  public:
    using TouchTargeter::TouchTargeter;
};

// The meta screens make theirs without the overlay signal.
class DiceTargeter : public TouchTargeter<IDiceView>, public IDiceTargeter {
  public:
    using TouchTargeter::TouchTargeter;
    DiceTargeter(plat::Ref<kestrel::touch::IToucher> toucher, plat::Ref<kestrel::engine::ICamera> camera,
                 plat::Ref<kestrel::engine::IPhysics> physics, plat::Ref<kestrel::engine::ITime> time)
        : TouchTargeter(std::move(toucher), std::move(camera), std::move(physics), std::move(time), {}) {}
};

// The HUD's elements are found by the pointer's hover, not by a ray: the hover sets Touched, and leaving an element
// is reported only after the end of the next frame, so that entering another one in between is seen as one move.
class HudTargeter : public TouchTargeter<IHighlightable>, public IHudTargeter {
  public:
    HudTargeter(plat::Ref<kestrel::touch::IToucher> toucher, plat::Ref<kestrel::engine::ICamera> camera,
                plat::Ref<kestrel::engine::IPhysics> physics, plat::Ref<kestrel::engine::ITime> time,
                plat::Ref<OverlaySignal> overlaySignal, plat::Ref<kestrel::context::ICoroutineStarter> starter)
        : TouchTargeter(std::move(toucher), std::move(camera), std::move(physics), std::move(time),
                        std::move(overlaySignal)),
          coroutineStarter_(std::move(starter)) {}

    plat::Ref<IHighlightable> Touched() const override { return touched_; }
    void SetTouched(plat::Ref<IHighlightable> value) override;
    void OnTouchMove(kestrel::touch::TouchInput input) override;

  protected:
    plat::Ref<IHighlightable> HitTarget(const kestrel::touch::TouchInput&) override { return touched_; }

  private:
    plat::Routine Clear();

    plat::Ref<kestrel::context::ICoroutineStarter> coroutineStarter_;
    plat::RoutineHandle currentClear_;
    bool clearing_ = false;
    bool enter_ = false;
    bool exit_ = false;
};

}  // namespace Harrowdel
