// The icon tokens of the texts: "[l]", "[s]", "[a]", "[d]" and "[p]" stand where the display shows the lightning,
// star, attack and defence faces and the power symbol.
#pragma once

#include <string>
#include <string_view>

namespace Harrowdel {

// The sprite a token stands for ("dice/face_lightning" for "[l]"), or empty for text that is no token.
std::string_view IconTokenSprite(std::string_view token);

// The text with each token turned into an inline sprite tag of the text's own size.
std::string ExpandIconTokens(std::string_view text);

}  // namespace Harrowdel
