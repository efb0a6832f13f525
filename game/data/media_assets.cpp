#include "game/data/media_assets.h"

#include "platform/core/reflect.h"

namespace kestrel::io {

PLAT_RECORD(SpriteAsset, image);

}  // namespace kestrel::io
