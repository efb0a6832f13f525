// A packaged text, such as a JSON document that the game reads with its own reader.
#pragma once

#include <string>

namespace kestrel::io {

struct TextAsset {
    std::string text;
    const std::string& Text() const { return text; }
};

}  // namespace kestrel::io
