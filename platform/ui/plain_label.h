// A label that shows outside text: a name, an id, anything a player or the server wrote.
#pragma once

#include <string_view>

namespace plat {

class Text;

// Shows the text as it stands: rich text off, made one plain line by PlainOutsideText, and cut with an ellipsis
// where it does not fit the label's box (a label that lets text run past its box cuts it instead).
void SetPlainText(Text& label, std::string_view text);

}  // namespace plat
