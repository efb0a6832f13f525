/*
 * Sets a label up for outside text, turning markup off before the text goes in.
 */
#include "platform/ui/plain_label.h"

#include "platform/scene/layout_marks.h"
#include "platform/text/outside_text.h"
#include "platform/ui/ui_text.h"

namespace plat {

void SetPlainText(Text& label, std::string_view text) {
    label.SetRichText(false);
    if (label.Overflow() == TextOverflow::Overflow) label.SetOverflow(TextOverflow::Ellipsis);
    label.SetText(PlainOutsideText(text));
    // A label not yet on an object has no transform to mark.
    if (label.HasGameObject()) MarkLayoutDirty(label.Transform());
}

}  // namespace plat
