// What the live textures hold. With the software renderer the driver keeps every texture in the process's own
// memory, so this is most of what the screen in view costs.
#pragma once

#include <cstddef>

#include "platform/render/texture.h"

namespace plat::render {

// Textures whose pixels are let go (ReleaseUndrawnTextures) count apart: the driver holds nothing of them.
struct TextureCensus {
    int count = 0;
    std::size_t bytes = 0;  // mip levels included
    int large = 0;          // textures of 512 x 512 pixels or more
    std::size_t largeBytes = 0;
    int released = 0;  // alive, their pixels let go
    std::size_t releasedBytes = 0;
};

// The bytes a texture holds: a mipmapped one a third more than its top level.
std::size_t TextureBytes(const Texture& texture);
// Every texture alive now, added up.
TextureCensus CensusTextures();

}  // namespace plat::render
