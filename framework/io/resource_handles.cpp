/*
 * Lists the fields of each asset record by name for the reflection layer; default values stay in
 * the structs.
 */
#include "framework/io/resource_handles.h"

#include "platform/core/reflect.h"

namespace kestrel::io {

PLAT_RECORD(SpriteAtlasAsset, folder);
PLAT_RECORD(Texture2DAsset, image);
PLAT_RECORD(Texture3DAsset, image, depth);
PLAT_RECORD(MaterialAsset, shader, color);
PLAT_RECORD(AudioClipAsset, clip);
PLAT_RECORD(PreloadedResource, path, resource);

}  // namespace kestrel::io
