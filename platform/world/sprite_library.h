// Sprites from the baked art: each art folder's images.json lists its images; a folder is loaded and packed into an
// atlas the first time one of its sprites is asked for, and then shared by everyone who draws from it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/atlas.h"

namespace plat {

// After a scene has gone: lets go of the world's and the interface's atlases that nothing shows any more.
void ReleaseUnusedSprites();
// Before a screen that will show these sprites or folders ("hud/tray_background", "dice") comes: their atlases are
// read, decoded and packed on the interface library's own thread meanwhile, and left for their first use.
void PrepareSprites(const std::vector<std::string>& names);
// Uploads up to `count` of the prepared atlases that are ready, one or two a frame while a loading screen shows; the
// caller holds what it gets until the screen that needs them holds them itself.
std::vector<std::shared_ptr<const render::TextureAtlas>> UploadPreparedSprites(int count);

// Sprites are named "<folder>/<image>", as in "monsters/goblin_raider" for art/monsters/goblin_raider.png. Every
// index entry gives name, file and size; "slice" (left, top, right, bottom pixels) and "pivot" (0..1 from the top
// left, as the manifests write it) are optional.
class SpriteLibrary {
  public:
    // artRoot holds one folder per art set (the baked data's "art").
    explicit SpriteLibrary(std::filesystem::path artRoot, float pixelsPerUnit = 100.0f);

    // The library that sprite renderers look names up in; set its root once the data folder is known.
    static SpriteLibrary& Shared();
    static void SetSharedRoot(std::filesystem::path artRoot);

    const std::filesystem::path& Root() const { return root_; }
    // Whether the art folder is there. Once seen it is taken to stay for the run, so that a sprite turning on does
    // not look at the disk each time; a missing folder is looked for again on the next call.
    bool HasArt();
    // The sprite, loading its folder on first use; null when the name is unknown or its folder cannot be read (which
    // is logged once). Needs the GL context for the first sprite of a folder.
    const render::Sprite* Find(std::string_view name);
    // The same, but throws std::runtime_error naming the sprite when it cannot be had.
    const render::Sprite& Get(std::string_view name);
    // The atlas of one folder, loading it on first use; throws std::runtime_error with the file when unreadable.
    std::shared_ptr<render::TextureAtlas> Folder(const std::string& folder);
    // Forgets every atlas (their textures go once no sprite holds them).
    void Clear();
    // Forgets the atlases that only this library holds (sprites copied out of them keep their textures); the next use
    // makes them again. Returns how many went.
    int ReleaseUnused();
    std::size_t LoadedAtlasCount() const { return folders_.size(); }

  private:
    // The atlas that holds a folder's image: the folder's, or a large image's own when the interface keeps that image
    // on a texture of its own.
    std::shared_ptr<render::TextureAtlas> AtlasFor(const std::string& folder, const std::string& image);
    std::vector<render::AtlasEntry> ReadEntries(const std::string& folder) const;
    std::filesystem::path root_;
    bool artFound_ = false;
    float pixelsPerUnit_;
    std::map<std::string, std::shared_ptr<render::TextureAtlas>, std::less<>> folders_;
    std::map<std::string, std::string, std::less<>> failed_;  // folder -> why
};

}  // namespace plat
