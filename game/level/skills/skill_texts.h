// Text helpers of the dice skills' names and descriptions.
#pragma once

#include <string>

#include <fmt/format.h>

#include "game/localization/lang_base.h"

namespace Harrowdel {

// A float as texts and keys write it: up to 7 significant digits, a point for decimals, no trailing zeros.
inline std::string FloatText(float value) {
    return fmt::format("{:.7g}", value);
}

inline std::string EvoNotAvailable(kestrel::ILangBase& lang) {
    return lang.Get("EvoNotAvailable");
}

}  // namespace Harrowdel
