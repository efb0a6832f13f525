// Input as the game reads it: one pointer (the mouse is the finger), keys, the wheel and typed text.
//
// The host, or the driver, queues events between frames; BeginFrame() turns them into this frame's state, so that a
// press and a release in one frame are both seen. Positions are in pixels from the bottom left of the window.
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <string>
#include <vector>

namespace plat {

enum class Key { Escape, Enter, Backspace, Delete, Tab, Left, Right, Up, Down, Home, End, Space, R, Count };

class Input {
  public:
    // Queued by the host.
    void QueuePointerMove(glm::vec2 position);
    void QueuePointerDown(glm::vec2 position);
    void QueuePointerUp(glm::vec2 position);
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);
    void QueueWheel(glm::vec2 delta);
    void QueueText(std::string text);

    // Applies the queued events; called by the frame before anything reads input.
    void BeginFrame();

    // The pointer: held, pressed this frame, released this frame, and where.
    bool PointerHeld() const { return held_; }
    bool PointerPressed() const { return pressed_; }
    bool PointerReleased() const { return released_; }
    glm::vec2 PointerPosition() const { return position_; }
    // Where the pointer went down, for drags.
    glm::vec2 PressPosition() const { return pressPosition_; }

    bool KeyHeld(Key key) const { return keys_[Index(key)]; }
    bool KeyPressed(Key key) const { return keysDown_[Index(key)]; }
    bool KeyReleased(Key key) const { return keysUp_[Index(key)]; }

    glm::vec2 WheelDelta() const { return wheel_; }
    const std::string& TextThisFrame() const { return text_; }

    // A desktop reports no touch screen, so the game reads the mouse.
    bool TouchSupported() const { return false; }

    // Turns every input off (a global switch the game uses during transitions).
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

  private:
    enum class Kind { Move, Down, Up, KeyDown, KeyUp, Wheel, Text };
    struct Queued {
        Kind kind;
        glm::vec2 vector{};
        Key key = Key::Escape;
        std::string text;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    std::vector<Queued> queue_;
    bool enabled_ = true;
    bool held_ = false, pressed_ = false, released_ = false;
    glm::vec2 position_{}, pressPosition_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{}, keysDown_{}, keysUp_{};
    glm::vec2 wheel_{};
    std::string text_;
};

}  // namespace plat
