/*
 * Samples one pointer per frame and replays that sample to whoever polls. LateUpdate turns the
 * touch list or the mouse into a single touch state, and Touch dispatches it by phase and runs the
 * armed long press. The tracked finger id carries a press from one frame to the next, while the
 * current position serves deltas, path length and ray casts alike. Blocking stops both the
 * sampling and the dispatch.
 */
#include "framework/engine/toucher.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"

namespace kestrel::touch {

PLAT_REGISTER(Toucher, plat::Component);

// An injected input wins; otherwise one engine input is made on first use and kept.
engine::IInput& Toucher::InputDevice() {
    if (Input) return *Input;
    if (!ownInput_) ownInput_ = plat::New<engine::EngineInput>();
    return *ownInput_;
}

void Toucher::SetBlock(const void* blocker) {
    // A blocker is listed once however often it asks, so a single UnBlock with the same pointer
    // releases it. Other blockers keep the source silent.
    if (std::find(blockers_.begin(), blockers_.end(), blocker) == blockers_.end()) blockers_.push_back(blocker);
    longPress_.reset();
    touchInput_.reset();
    dragDistance_ = 0.0f;
}

void Toucher::UnBlock(const void* blocker) {
    std::erase(blockers_, blocker);
}

// Adds up path length, not displacement: 3 units out and 3 back count as 6. It overwrites the
// current position, so a caller needing the delta must compute it first.
void Toucher::Grow(glm::vec2 position) {
    dragDistance_ += glm::distance(currentPos_, position);
    currentPos_ = position;
}

// Late in the frame: the state that every consumer polling this frame will see.
void Toucher::LateUpdate() {
    // While blocked, the finger and position stay frozen, so the first delta after unblocking
    // spans all movement made meanwhile.
    if (Block()) return;
    engine::IInput& input = InputDevice();
    touchInput_ = input.TouchSupported() ? ReadTouch(input) : ReadMouse(input);
    if (!touchInput_) return;
    currentPos_ = touchInput_->position;
    if (touchInput_->phase == TouchPhase::Ended || touchInput_->phase == TouchPhase::Canceled) {
        fingerId_.reset();
    } else {
        fingerId_ = touchInput_->fingerId;
    }
    // ReadMouse needs this to tell a new press from a button that is merely down.
    previousPhase_ = touchInput_->phase;
}

std::optional<touch::TouchInput> Toucher::ReadTouch(engine::IInput& input) {
    std::vector<engine::EngineTouch> touches = input.Touches();
    if (fingerId_) {
        for (std::size_t i = 0; i < touches.size(); ++i) {
            // Matched by id, because a finger's place in the list can shift when others lift.
            if (touches[i].fingerId != *fingerId_) continue;
            touch::TouchInput result{static_cast<int>(i), touches[i].fingerId, touches[i].position,
                                     touches[i].position - currentPos_, touches[i].phase};
            Grow(touches[i].position);
            return result;
        }
        // Lifted while the source was blocked: let it go, so that the next finger is taken up.
        fingerId_.reset();
        return std::nullopt;
    }
    if (touches.empty()) return std::nullopt;
    const engine::EngineTouch& first = touches.front();
    std::optional<touch::TouchInput> result;
    // A finger that was already down is not adopted midway; only a fresh press at the front of the
    // list starts a touch.
    if (first.phase == TouchPhase::Began)
        result = touch::TouchInput{0, first.fingerId, first.position, glm::vec2(0.0f), TouchPhase::Began};
    Grow(first.position);
    return result;
}

std::optional<touch::TouchInput> Toucher::ReadMouse(engine::IInput& input) {
    glm::vec3 mouse3 = input.MousePosition();
    glm::vec2 mouse(mouse3.x, mouse3.y);
    glm::vec2 movement = fingerId_ ? mouse - currentPos_ : glm::vec2(0.0f);
    if (input.GetMouseButton(0)) {
        Grow(mouse);
        if (fingerId_) {
            // The squared length is compared, so the threshold is a movement of 0.00001 units.
            bool moved = glm::dot(movement, movement) >= 1e-10f;
            return touch::TouchInput{0, 0, mouse, movement, moved ? TouchPhase::Moved : TouchPhase::Stationary};
        }
        if (previousPhase_ == TouchPhase::Ended) {
            startPos_ = mouse;
            return touch::TouchInput{0, 0, mouse, movement, TouchPhase::Began};
        }
        return std::nullopt;
    }
    // The button is up but a press was tracked, so the end is reported. LateUpdate then drops the
    // finger id, which keeps the end from being reported twice.
    if (fingerId_) {
        startPos_ = glm::vec2(0.0f);
        currentPos_ = glm::vec2(0.0f);
        return touch::TouchInput{0, 0, mouse, movement, TouchPhase::Ended};
    }
    return std::nullopt;
}

// Has to be called throughout the press: the call in the began phase arms the long press, and
// later calls advance the armed one and ignore their own arguments.
void Toucher::LongPress(plat::Ref<engine::ICamera> camera, float threshold, OnLongPress callback,
                        std::vector<plat::Ref<plat::GameObject>> expectedObjects) {
    Touch(nullptr, nullptr, nullptr,
          touch::LongPress(std::move(camera), threshold, std::move(callback), std::move(expectedObjects)));
}

void Toucher::Touch(IOnTouchBegin* begin, IOnTouchMove* move, IOnTouchEnd* end,
                    std::optional<touch::LongPress> longPress) {
    if (Block() || !touchInput_) return;
    // A copy, since a callback may call SetBlock, which clears the held touch.
    touch::TouchInput held = *touchInput_;
    switch (held.phase) {
        case TouchPhase::Began:
            // Discards the jump from the previous touch's last position that Grow added when this
            // press was read.
            dragDistance_ = 0.0f;
            longPress_.reset();
            if (begin) begin->OnTouchBegin(held);
            // Arms only if the press starts on an expected object; an empty list therefore never
            // arms.
            if (longPress && longPress->Camera && IsTouching(*longPress->Camera, longPress->ExpectedObjects))
                longPress_ = std::move(longPress);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (move) move->OnTouchMove(held);
            if (longPress_) {
                longPress_->TimePassed(Time ? Time->DeltaTime() : plat::Engine::Current().Time().DeltaTime());
                // Sliding off the expected objects cancels the press for good, and returning to
                // them does not rearm it.
                if (!longPress_->Camera || !IsTouching(*longPress_->Camera, longPress_->ExpectedObjects)) {
                    longPress_.reset();
                } else if (longPress_->Ready()) {
                    // Copied and disarmed before the call, so that it fires once per press and a
                    // callback that resets the long press does not destroy the function being run.
                    OnLongPress callback = longPress_->Callback;
                    longPress_.reset();
                    if (callback) callback();
                }
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            longPress_.reset();
            if (end) end->OnTouchEnd(held, dragDistance_);
            break;
    }
}

bool Toucher::IsTouching(engine::ICamera& camera, engine::IComponent& component) {
    return IsTouching(camera, {plat::Ref<plat::GameObject>(&component.GameObject())});
}

// The camera's ray through the current position, cast without a distance limit.
bool Toucher::IsTouching(engine::ICamera& camera, const std::vector<plat::Ref<plat::GameObject>>& gameObjects) {
    plat::Ray ray = camera.ScreenPointToRay(glm::vec3(currentPos_, 0.0f));
    std::optional<plat::RaycastHit> hit;
    if (Physics) {
        hit = Physics->Raycast(ray);
    } else {
        hit = plat::physics::Raycast(ray);
    }
    if (!hit || !hit->collider) return false;
    const plat::GameObject* touched = &hit->collider->GameObject();
    // Objects are compared by identity, so a hit on a child's collider does not count as touching
    // its parent.
    return std::any_of(gameObjects.begin(), gameObjects.end(),
                       [touched](const auto& object) { return object.Peek() == touched; });
}

}  // namespace kestrel::touch
