// The handles of the less common asset kinds: data objects of any class, atlases, textures, materials, sound clips
// and trail templates, and the authored pair of a path with its preloaded asset. Kept apart from the common handles,
// so that only the data that names such an asset includes them.
#pragma once

#include <string>

#include "framework/io/resource_handle.h"
#include "platform/core/color.h"
#include "platform/world/line_renderer.h"

namespace kestrel::io {

// A whole art folder packed as one atlas ("art/board").
struct SpriteAtlasAsset {
    std::string folder;
};

// A baked image used whole, not cut into sprites ("art/board/backdrop_forest_ruin").
struct Texture2DAsset {
    std::string image;
};

// A baked image of `depth` slices stacked from the bottom up, as a volume.
struct Texture3DAsset {
    std::string image;
    int depth = 1;
};

// A material: the shader it draws with by name, and its tint.
struct MaterialAsset {
    std::string shader = "Sprite";
    plat::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

// A baked sound ("Audio/Sfx/button-general").
struct AudioClipAsset {
    std::string clip;
};

// A data object of any registered class.
using ScriptableObjectHandle = ResourceHandle<plat::Object>;
using SpriteAtlasHandle = ResourceHandle<SpriteAtlasAsset>;
using Texture2DHandle = ResourceHandle<Texture2DAsset>;
using Texture3DHandle = ResourceHandle<Texture3DAsset>;
using MaterialHandle = ResourceHandle<MaterialAsset>;
using AudioClipHandle = ResourceHandle<AudioClipAsset>;
// A trail is a line renderer that its template moves along a path.
using TrailRendererHandle = PrefabHandle<plat::LineRenderer>;

// An authored path with the asset loaded for it ahead of time.
struct PreloadedResource {
    std::string path;
    plat::Ref<plat::Object> resource;

    const std::string& Path() const { return path; }
    const plat::Ref<plat::Object>& Resource() const { return resource; }
};

}  // namespace kestrel::io
