// Sprites by the names the art bake gives them, so that content can name a sprite as "button_primary".
//
// Every folder under the data folder's art/ has an images.json (name, file, size, nine-slice borders). The library
// reads those indexes when made and packs a folder's images into one atlas when the first sprite of that folder is
// asked for. A name that two folders share is also reachable as "folder/name".
//
// Large images (backdrops, map pages, covers) are not packed with the rest of their folder: each has a texture of its
// own, made when it is first asked for, so that a screen that shows one backdrop does not hold all of them. An atlas
// that nothing shows any more is let go by ReleaseUnused and made again when next asked for.
//
// What a screen about to come will show can be prepared ahead: its folders are then read, decoded and packed on a
// thread of the library's own while the current screen goes on, and the first use, or UploadPrepared, only uploads.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/codec.h"
#include "platform/render/atlas.h"

namespace plat::render {

// A sprite with the atlas that holds it: whoever shows the sprite keeps its texture alive.
struct SpriteRef {
    SpriteRef() = default;
    // A bare sprite: its atlas, when it came from one that still lives, is kept alive with it.
    SpriteRef(const Sprite* sprite) : atlas(sprite ? sprite->owner.lock() : nullptr), sprite(sprite) {}
    SpriteRef(std::shared_ptr<const TextureAtlas> atlas, const Sprite* sprite)
        : atlas(std::move(atlas)), sprite(sprite) {}

    std::shared_ptr<const TextureAtlas> atlas;
    const Sprite* sprite = nullptr;

    explicit operator bool() const { return sprite != nullptr; }
    bool operator==(const SpriteRef& other) const { return sprite == other.sprite; }
    // The sprite's name, or empty.
    std::string Name() const { return sprite ? sprite->name : std::string(); }
};

class SpriteLibrary {
  public:
    // Reads the indexes of dataDir/art/*/images.json. Without upload the atlases stay on the processor (checks and
    // tests without a graphics context). The library made last is the current one while it lives.
    explicit SpriteLibrary(std::filesystem::path dataDir, bool upload = true);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    static SpriteLibrary* Current();

    bool Has(std::string_view name) const;
    // The sprite and its folder's atlas; empty when there is no such name. Throws std::runtime_error when the
    // folder's images cannot be read.
    SpriteRef Find(std::string_view name);
    // A folder's atlas of its images below the large size ("dice"), built on first use; null when the folder has no
    // index.
    std::shared_ptr<const TextureAtlas> Folder(const std::string& folder);
    // The atlas that holds the named sprite: its folder's, or the large image's own. Null when there is no such name.
    std::shared_ptr<const TextureAtlas> AtlasOf(std::string_view name);
    // Whether the named image is large enough to have a texture of its own.
    bool IsLarge(std::string_view name) const;
    // Forgets every atlas that only this library holds, and the preparations not yet used; the next use builds it
    // again. Returns how many atlases went.
    int ReleaseUnused();

    // Starts making, on the library's thread, the atlas that will hold the named sprite ("hud/tray_background") or a
    // folder's atlas ("dice"), so that its first use finds it made. Nothing happens for what is held or under way
    // already, or for a name that is neither a sprite nor a folder. Preparations run one after another, in the order
    // asked for.
    void Prepare(std::string_view name);
    // Whether a preparation is under way or waits for its use.
    bool IsPrepared(std::string_view name) const;
    // Uploads up to `count` of the finished preparations, which become held atlases, and returns them: the caller
    // keeps them alive until their screen does (ReleaseUnused lets go of what only the library holds). A preparation
    // that failed is dropped here; its first use tries again and reports the failure as ever. On a virtual clock that
    // waits (platform/core/clock_waits.h) it waits for the preparations it takes rather than skipping those not yet
    // done, so that a run uploads the same atlases in the same frames whatever the machine's load.
    std::vector<std::shared_ptr<const TextureAtlas>> UploadPrepared(int count);
    // Atlases held now, folders' and large images' alike.
    std::size_t LoadedAtlasCount() const { return atlases_.size(); }
    // Images of at least this many pixels get a texture of their own.
    static constexpr int kLargePixels = 512 * 512;
    // The folder holding the art folders.
    std::filesystem::path ArtRoot() const { return dataDir_ / "art"; }
    // Whether atlases are uploaded (false for checks without a graphics context).
    bool Uploads() const { return upload_; }
    // Every name, folder-qualified ones included, sorted.
    std::vector<std::string> Names() const;

  private:
    struct Entry {
        std::string folder;
        std::string name;  // inside the folder
        bool large = false;
    };
    using Made = std::shared_future<std::shared_ptr<TextureAtlas>>;
    // The atlas kept under `key`: the prepared one when there is one, else built here; uploaded, and held.
    std::shared_ptr<TextureAtlas> Make(const std::string& key, const std::string& folder,
                                       const std::string* largeImage);
    // Reads, decodes and packs, touching nothing but the art: safe on the library's thread. Null without an index.
    std::shared_ptr<TextureAtlas> Pack(const std::string& folder, const std::string* largeImage) const;
    void Upload(TextureAtlas& atlas) const;
    // Where a sprite or folder name's atlas is held, and what makes it; false for neither.
    bool KeyOf(std::string_view name, std::string& key, std::string& folder, std::string& largeImage) const;
    void Work();
    std::filesystem::path dataDir_;
    bool upload_;
    std::map<std::string, Entry, std::less<>> names_;
    std::map<std::string, std::shared_ptr<TextureAtlas>> atlases_;
    std::map<std::string, Made, std::less<>> prepared_;  // by the key the atlas will be held under
    SpriteLibrary* previous_ = nullptr;

    // The library's thread, started by the first preparation, and what it has still to do.
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<std::shared_ptr<TextureAtlas>()>> queue_;
    bool stopping_ = false;
};

}  // namespace plat::render

namespace plat {

// A sprite in content is its baked image name; checking only asks whether the name exists.
template <>
struct Codec<render::SpriteRef> {
    static std::string Name() { return "a sprite name"; }
    static void Read(const Doc& doc, render::SpriteRef& value, ReadContext& context);
    static void Write(Doc& doc, const render::SpriteRef& value, WriteContext& context);
    static void Copy(render::SpriteRef& to, const render::SpriteRef& from, CloneContext&) { to = from; }
};

}  // namespace plat
