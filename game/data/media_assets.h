// Pictures and music that designer data names, so handles load them like any other asset.
#pragma once

#include <string>

#include "framework/engine/music.h"
#include "framework/io/resource_handle.h"

namespace kestrel::io {

// A picture, named by its baked image path ("art/board/backdrop_forest_ruin").
struct SpriteAsset {
    std::string image;
};

// A piece of music: its track record ("Audio/Music/forest-ruin"), with its clips, volume and fades.
using MusicHandle = ResourceHandle<kestrel::audio::Music>;

}  // namespace kestrel::io
