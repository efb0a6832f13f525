// The clipboard: the system's while a window is open, else one kept inside the process.
#pragma once

#include <string>
#include <string_view>

namespace plat {

std::string ClipboardText();
void SetClipboardText(std::string_view text);

}  // namespace plat
