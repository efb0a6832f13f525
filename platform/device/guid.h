// Globally unique identifiers in their usual text form.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// A random (version 4) identifier: 36 lowercase characters, 8-4-4-4-12 hexadecimal digits.
std::string NewGuid();
// Whether the text has that form (either case).
bool IsGuid(std::string_view text);

}  // namespace plat
