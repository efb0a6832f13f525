// Pictures and music that designer data names, so handles load them like any other asset.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/sound_clip.h"
#include "framework/io/resource_handle.h"

namespace kestrel::io {

// A picture, named by its baked image path ("art/board/backdrop_forest_ruin").
struct SpriteAsset {
    std::string image;
};

// A piece of music: its track record ("Audio/Music/forest-ruin"), with its clips, volume and fades.
using MusicHandle = ResourceHandle<kestrel::audio::Music>;

}  // namespace kestrel::io

namespace Harrowdel {

// A picture for one language: its code ("en", "zh") and the picture's handle.
struct LanguageSpritePair {
    std::string language;
    kestrel::io::SpriteHandle sprite;
};

// The first pair for a language, compared ignoring case; null when there is none.
const LanguageSpritePair* FindLanguagePair(const std::vector<LanguageSpritePair>& pairs, const std::string& language);

}  // namespace Harrowdel
