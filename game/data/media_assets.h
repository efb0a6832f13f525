// Pictures and music that designer data names: a data asset naming its baked file, so handles load it like any
// other asset.
#pragma once

#include <string>

#include "framework/io/resource_handle.h"

namespace kestrel::io {

// A picture, named by its baked image path ("art/board/backdrop_forest_ruin").
struct SpriteAsset {
    std::string image;
};

// A piece of music, named by its baked clip path ("sound/music/forest").
struct MusicAsset {
    std::string clip;
};

using MusicHandle = ResourceHandle<MusicAsset>;

}  // namespace kestrel::io
