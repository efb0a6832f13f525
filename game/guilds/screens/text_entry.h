// The on-screen keyboard of the guild screens, polled once a frame: a text counts once the keyboard goes from
// visible to done; cancelling or losing focus gives nothing.
#pragma once

#include <optional>
#include <string>

#include "platform/core/object.h"

namespace plat {
class InputField;
}

namespace Harrowdel {

class PolledTextEntry {
  public:
    enum class Status { Visible, Done, Cancelled, LostFocus };

    struct Options {
        std::string text;
        std::string placeholder;
        bool multiLine = false;
        // 0 takes any length.
        int characterLimit = 0;
    };

    // Shows the field with the text and starts typing.
    void Open(const plat::Ref<plat::InputField>& field, const Options& options);
    // The typed text on the frame the keyboard is done; the field is then put away.
    std::optional<std::string> Poll();
    void Close();
    bool IsOpen() const { return open_; }

  private:
    Status Current() const;

    plat::Ref<plat::InputField> field_;
    bool open_ = false;
    Status previous_ = Status::Visible;
};

}  // namespace Harrowdel
