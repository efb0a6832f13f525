#include "platform/tween/tween_engine.h"

#include <algorithm>

namespace plat {

// Steps of a tenth of a second add up to slightly less than the authored time in floats; a leg or delay this close
// to its end counts as over.
constexpr float kTolerance = 1e-5f;
// Ends this close together within a step, as shares of it, count as one moment: they complete in start order. Sums
// of float steps reach the same authored end a hair apart.
constexpr float kTieShare = 1e-4f;

struct TweenEngine::Record {
    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    bool live = false;
    Ref<Object> owner;
    bool hasOwner = false;
    float duration = 0.0f;
    float delayLeft = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    std::shared_ptr<KeyedCurve> curve;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int legsDone = 0;
    bool reverse = false;
    bool realTime = false;
    bool paused = false;
    bool begun = false;
    // Within the running step: how far into it the tween has moved (a share of it), whether it has been moved to
    // its end already, and whether it was started during the step.
    float stepShare = 0.0f;
    bool settled = false;
    bool startedInStep = false;
    TweenAction action;
    Callback<> complete;
    Callback<> start;
    Callback<> ownerDestroyed;
    Callback<float> update;

    float Eased(float progress) const {
        if (curve) return curve->Evaluate(progress);
        if (progress >= 1.0f) return 1.0f;
        if (progress <= 0.0f) return 0.0f;
        return EaseValue(ease, progress);
    }
    int Legs() const { return loops < 0 ? -1 : (loopType == LoopType::PingPong ? loops * 2 : loops); }
};

// Tween handle.

bool Tween::IsRunning() const {
    return engine_ && engine_->IsRunning(id_);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) r->ease = ease;
    return *this;
}

Tween& Tween::SetCurve(KeyedCurve curve) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) {
        r->ease = Ease::Curve;
        r->curve = std::make_shared<KeyedCurve>(std::move(curve));
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr)
        if (!r->begun) r->delayLeft = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetDuration(float seconds) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) r->duration = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) {
        r->loops = count == 0 ? 1 : count;
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) r->realTime = realTime;
    return *this;
}

Tween& Tween::SetOwner(Object* owner) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) {
        r->owner = Ref<Object>(owner);
        r->hasOwner = owner != nullptr;
    }
    return *this;
}

Tween& Tween::SetComplete(Callback<> callback) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) r->complete = std::move(callback);
    return *this;
}

Tween& Tween::SetStart(Callback<> callback) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) r->start = std::move(callback);
    return *this;
}

Tween& Tween::SetUpdate(Callback<float> callback) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) r->update = std::move(callback);
    return *this;
}

Tween& Tween::SetOwnerDestroyed(Callback<> callback) {
    if (auto* r = engine_ ? engine_->Find(id_) : nullptr) r->ownerDestroyed = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (engine_) engine_->Pause(id_);
}

void Tween::Resume() {
    if (engine_) engine_->Resume(id_);
}

void Tween::Cancel(bool callComplete) {
    if (engine_) engine_->Cancel(id_, callComplete);
}

// Engine.

TweenEngine::TweenEngine(std::size_t capacity) {
    records_.reserve(capacity);
    order_.reserve(capacity);
}

TweenEngine::~TweenEngine() = default;

TweenEngine::Record* TweenEngine::Find(TweenId id) {
    if (id.IsNone() || id.index >= records_.size()) return nullptr;
    Record* r = records_[id.index].get();
    return r->live && r->generation == id.generation ? r : nullptr;
}

const TweenEngine::Record* TweenEngine::Find(TweenId id) const {
    return const_cast<TweenEngine*>(this)->Find(id);
}

Tween TweenEngine::Start(Object* owner, float duration, TweenAction action) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.push_back(std::make_unique<Record>());
        records_.back()->index = index;
    }
    Record& r = *records_[index];
    r.live = true;
    r.owner = Ref<Object>(owner);
    r.hasOwner = owner != nullptr;
    r.duration = std::max(0.0f, duration);
    r.action = std::move(action);
    // Started by a callback of the running step: it starts at the moment that callback runs for.
    r.startedInStep = stepping_;
    r.stepShare = stepping_ ? stepShare_ : 0.0f;
    TweenId id{index, r.generation};
    order_.push_back(id);
    peak_ = std::max(peak_, ++count_);
    return Tween(this, id);
}

// Ends a tween: its slot is reset at once, so the id goes stale before any callback runs.
void TweenEngine::End(Record& r, bool callComplete) {
    Callback<> complete = std::move(r.complete);
    // The tween's own update may be what ends it: its functions stay alive until the step is over.
    if (stepping_) graveyard_.push_back(std::move(r.action));
    r = Record{.index = r.index, .generation = r.generation + 1 == 0 ? 1 : r.generation + 1};
    --count_;
    freeSlots_.push_back(r.index);
    if (callComplete) complete.Invoke();
}

// A tween with neither delay nor length left to run.
bool TweenEngine::TakesNoTime(const Record& r) {
    const int legs = r.Legs();
    if (legs < 0) return r.duration <= kTolerance && (r.begun || r.delayLeft <= kTolerance);
    const float delay = r.begun ? 0.0f : std::max(0.0f, r.delayLeft);
    return delay + r.duration * float(legs - r.legsDone) <= kTolerance;
}

// How far into the current step, as a share of it, the tween finishes; negative when it does not finish in it.
// A tween that loops for ever never finishes, nor does one of length 0 with legs to go (one leg a step), nor one
// started during this step that takes no time at all (it waits for the next step, as when started between steps).
float TweenEngine::FinishShare(const Record& r, float deltaTime, float unscaledDeltaTime) const {
    if (r.paused || r.settled || (r.hasOwner && !r.owner)) return -1.0f;
    const int legs = r.Legs();
    if (legs < 0) return -1.0f;
    const int legsLeft = legs - r.legsDone;
    if (r.duration <= 0.0f && legsLeft > 1) return -1.0f;
    const float delay = r.begun ? 0.0f : std::max(0.0f, r.delayLeft);
    const float left = delay + std::max(0.0f, r.duration - r.elapsed) + float(legsLeft - 1) * r.duration;
    if (r.startedInStep && TakesNoTime(r)) return -1.0f;
    if (left <= kTolerance) return r.stepShare;
    const float dt = r.realTime ? unscaledDeltaTime : deltaTime;
    if (dt <= 0.0f) return -1.0f;
    const float share = r.stepShare + left / dt;
    return share <= 1.0f + kTolerance ? share : -1.0f;
}

// Moves one tween on by dt of its own time: the end of its delay, its updates, its legs and its completion.
void TweenEngine::Advance(TweenId id, float dt) {
    Record* r = Find(id);
    if (!r) return;
    if (r->hasOwner && !r->owner) {
        Callback<> destroyed = std::move(r->ownerDestroyed);
        End(*r, false);
        destroyed.Invoke();
        return;
    }
    if (r->paused) return;
    if (!r->begun) {
        r->delayLeft -= dt;
        if (r->delayLeft > kTolerance) return;
        dt = -r->delayLeft;
        r->begun = true;
        if (r->action.begin) r->action.begin();
        r->start.Invoke();
        r = Find(id);
        if (!r) return;
    }
    r->elapsed += dt;
    for (;;) {
        const bool legOver = r->elapsed + kTolerance >= r->duration;
        const float progress = legOver ? 1.0f : r->elapsed / r->duration;
        if (!legOver) {
            const float eased = r->Eased(r->reverse ? 1.0f - progress : progress);
            if (r->action.apply) r->action.apply(eased);
            r = Find(id);
            if (r) r->update.Invoke(eased);
            return;
        }
        // A leg is over: show its end exactly.
        const float eased = r->Eased(r->reverse ? 0.0f : 1.0f);
        if (r->action.apply) r->action.apply(eased);
        r = Find(id);
        if (!r) return;
        r->update.Invoke(eased);
        r = Find(id);
        if (!r) return;
        ++r->legsDone;
        const int legs = r->Legs();
        if (legs >= 0 && r->legsDone >= legs) {
            End(*r, true);
            return;
        }
        if (r->loopType == LoopType::PingPong) r->reverse = !r->reverse;
        if (r->duration <= 0.0f) {
            r->elapsed = 0.0f;
            return;  // a looping tween of length 0 takes one leg a step
        }
        r->elapsed -= r->duration;
    }
}

// A step runs the completions that fall inside it in the order of the moments they fall on (ties in start order),
// as they would run at a higher frame rate: the finishing tween is first moved to its end, and a tween started by a
// completion starts at that moment, so it may finish later in the same step. Only then do the others move on to
// the end of the step. So which of two hits lands first does not depend on how long a frame is.
void TweenEngine::Step(float deltaTime, float unscaledDeltaTime) {
    stepping_ = true;
    stepShare_ = 0.0f;
    for (const TweenId& id : order_)
        if (Record* r = Find(id)) {
            r->stepShare = 0.0f;
            r->settled = false;
            r->startedInStep = false;
        }
    for (;;) {
        std::size_t next = order_.size();
        float nextShare = 0.0f;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const Record* r = Find(order_[i]);
            if (!r) continue;
            const float share = FinishShare(*r, deltaTime, unscaledDeltaTime);
            if (share >= 0.0f && (next == order_.size() || share < nextShare - kTieShare)) {
                next = i;
                nextShare = share;
            }
        }
        if (next == order_.size()) break;
        const TweenId id = order_[next];
        Record* r = Find(id);
        stepShare_ = std::max(stepShare_, nextShare);
        const float left = (r->begun ? 0.0f : std::max(0.0f, r->delayLeft)) + std::max(0.0f, r->duration - r->elapsed) +
                           float(r->Legs() - r->legsDone - 1) * r->duration;
        r->stepShare = stepShare_;
        Advance(id, left);
        // Rounding may leave it a hair short of its end: it moves with the rest below.
        r = Find(id);
        if (r) r->settled = true;
    }
    // Everything else moves on to the end of the step; tweens started from here on wait for the next one.
    stepShare_ = 1.0f;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TweenId id = order_[i];
        Record* r = Find(id);
        if (!r) continue;
        if (r->startedInStep && TakesNoTime(*r)) continue;
        const float dt = r->realTime ? unscaledDeltaTime : deltaTime;
        Advance(id, std::max(0.0f, 1.0f - r->stepShare) * dt);
    }
    std::erase_if(order_, [this](const TweenId& id) { return !Find(id); });
    stepping_ = false;
    graveyard_.clear();
}

bool TweenEngine::Cancel(TweenId id, bool callComplete) {
    Record* r = Find(id);
    if (!r) return false;
    End(*r, callComplete);
    return true;
}

int TweenEngine::Cancel(const Object* owner, bool callComplete) {
    int cancelled = 0;
    for (const TweenId& id : TweensOf(owner)) cancelled += Cancel(id, callComplete);
    return cancelled;
}

void TweenEngine::CancelAll(bool callComplete) {
    const std::vector<TweenId> ids = order_;
    for (const TweenId& id : ids) Cancel(id, callComplete);
    if (!stepping_) order_.clear();
}

void TweenEngine::Pause(TweenId id) {
    if (Record* r = Find(id)) r->paused = true;
}

void TweenEngine::Pause(const Object* owner) {
    for (const TweenId& id : TweensOf(owner)) Pause(id);
}

void TweenEngine::PauseAll() {
    for (const TweenId& id : order_) Pause(id);
}

void TweenEngine::Resume(TweenId id) {
    if (Record* r = Find(id)) r->paused = false;
}

void TweenEngine::Resume(const Object* owner) {
    for (const TweenId& id : TweensOf(owner)) Resume(id);
}

void TweenEngine::ResumeAll() {
    for (const TweenId& id : order_) Resume(id);
}

bool TweenEngine::IsRunning(TweenId id) const {
    return Find(id) != nullptr;
}

bool TweenEngine::IsTweening(const Object* owner) const {
    return !TweensOf(owner).empty();
}

std::vector<TweenId> TweenEngine::TweensOf(const Object* owner) const {
    std::vector<TweenId> result;
    if (!owner) return result;
    for (const TweenId& id : order_)
        if (const Record* r = Find(id); r && r->hasOwner && r->owner.Peek() == owner) result.push_back(id);
    return result;
}

}  // namespace plat
