/*
 * Registers the text field with the reflection layer under its name.
 */
#include "framework/io/text_asset.h"

#include "platform/core/reflect.h"

namespace kestrel::io {

PLAT_RECORD(TextAsset, text);

}  // namespace kestrel::io
