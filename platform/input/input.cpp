/*
 * The Queue methods store events in arrival order and change nothing that the getters return.
 * BeginFrame then replays them in that order. Held state and positions carry over from frame to
 * frame, while presses, releases, wheel movement and text start empty each time.
 */
#include "platform/input/input.h"

namespace plat {

void Input::QueuePointerMove(glm::vec2 position) {
    queue_.push_back({Kind::Move, position});
}
void Input::QueuePointerDown(glm::vec2 position) {
    queue_.push_back({Kind::Down, position});
}
void Input::QueuePointerUp(glm::vec2 position) {
    queue_.push_back({Kind::Up, position});
}
void Input::QueueKeyDown(Key key) {
    queue_.push_back({Kind::KeyDown, {}, key});
}
void Input::QueueKeyUp(Key key) {
    queue_.push_back({Kind::KeyUp, {}, key});
}
void Input::QueueWheel(glm::vec2 delta) {
    queue_.push_back({Kind::Wheel, delta});
}
void Input::QueueText(std::string text) {
    // Key::Escape only fills the slot before the text; the Text case reads no key.
    queue_.push_back({Kind::Text, {}, Key::Escape, std::move(text)});
}

void Input::BeginFrame() {
    pressed_ = released_ = false;
    keysDown_.fill(false);
    keysUp_.fill(false);
    wheel_ = {};
    text_.clear();
    auto events = std::move(queue_);
    queue_.clear();
    // While disabled, the events taken above are dropped and holds end without a reported release;
    // the pointer position stays.
    if (!enabled_) {
        held_ = false;
        keys_.fill(false);
        return;
    }
    for (const Queued& event : events) {
        switch (event.kind) {
            case Kind::Move:
                position_ = event.vector;
                break;
            case Kind::Down:
                position_ = pressPosition_ = event.vector;
                held_ = pressed_ = true;
                break;
            case Kind::Up:
                position_ = event.vector;
                // An up whose down was dropped while disabled still moves the pointer but reports
                // no release.
                if (held_) released_ = true;
                held_ = false;
                break;
            case Kind::KeyDown:
                // A repeated down of a held key is no new press.
                if (!keys_[Index(event.key)]) keysDown_[Index(event.key)] = true;
                keys_[Index(event.key)] = true;
                break;
            case Kind::KeyUp:
                if (keys_[Index(event.key)]) keysUp_[Index(event.key)] = true;
                keys_[Index(event.key)] = false;
                break;
            case Kind::Wheel:
                // Deltas add up: (0, 1) and (0, 2) give (0, 3).
                wheel_ += event.vector;
                break;
            case Kind::Text:
                text_ += event.text;
                break;
        }
    }
}

}  // namespace plat
