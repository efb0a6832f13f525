/*
 * Turns "folder/image" names into sprites by reading a folder's index, then either borrowing the
 * interface library's textures or decoding, packing and uploading the images itself. Find and Get
 * split the name and go through AtlasFor, which hands over to Folder unless the interface keeps
 * the image on a texture of its own. Atlases are held in folders_ under a folder name or a full
 * "folder/image" key. Folders that failed in Find are held in failed_, which Get reads too.
 */
#include "platform/world/sprite_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/load_phases.h"
#include "platform/core/log.h"
#include "platform/doc/json.h"
#include "platform/render/sprite_library.h"

namespace plat {

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", path.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An absent key gives an empty list, which the callers take as "keep the default". A present one
// must have exactly `count` entries, so the callers index the result without a check of their own.
std::vector<float> Numbers(const Doc& entry, std::string_view key, std::size_t count,
                           const std::filesystem::path& file) {
    std::vector<float> out;
    const Doc* value = entry.Find(key);
    if (!value) return out;
    if (!value->IsList() || value->AsList().size() != count)
        throw std::runtime_error(fmt::format("{}: \"{}\" must be a list of {} numbers", file.string(), key, count));
    for (const Doc& n : value->AsList()) out.push_back(float(n.AsFloat()));
    return out;
}

// The current interface library when it reads the same art and uploads it; the two libraries then share one set of
// pages instead of each packing its own.
render::SpriteLibrary* SharedLibrary(const std::filesystem::path& root) {
    render::SpriteLibrary* library = render::SpriteLibrary::Current();
    if (!library || !library->Uploads()) return nullptr;
    std::error_code error;
    // Compares what the paths lead to, not their spelling, so a relative and an absolute path to
    // one folder match. With an error code passed in, a missing path counts as no match instead of
    // throwing.
    if (!std::filesystem::equivalent(library->ArtRoot(), root, error) || error) return nullptr;
    return library;
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::filesystem::path artRoot, float pixelsPerUnit)
    : root_(std::move(artRoot)), pixelsPerUnit_(pixelsPerUnit) {}

SpriteLibrary& SpriteLibrary::Shared() {
    static SpriteLibrary library("data/art");
    return library;
}

void SpriteLibrary::SetSharedRoot(std::filesystem::path artRoot) {
    // The held atlases and failures belong to the old root, so they go before the new one is set;
    // the check for the art folder starts afresh as well.
    Shared().Clear();
    Shared().root_ = std::move(artRoot);
    Shared().artFound_ = false;
}

bool SpriteLibrary::HasArt() {
    if (!artFound_) artFound_ = std::filesystem::is_directory(root_);
    return artFound_;
}

void SpriteLibrary::Clear() {
    folders_.clear();
    failed_.clear();
}

int SpriteLibrary::ReleaseUnused() {
    // A count of 1 means that the map's own pointer is the last one. Entries in failed_ stay, so a
    // folder that failed is not tried again after this.
    return int(std::erase_if(folders_, [](const auto& held) { return held.second.use_count() == 1; }));
}

void ReleaseUnusedSprites() {
    // The world's atlases first: those drawn from the interface's pages hold its textures.
    SpriteLibrary::Shared().ReleaseUnused();
    if (render::SpriteLibrary* library = render::SpriteLibrary::Current()) library->ReleaseUnused();
}

// Does nothing without a current interface library; the sprites then load at their first use.
void PrepareSprites(const std::vector<std::string>& names) {
    if (render::SpriteLibrary* library = render::SpriteLibrary::Current())
        for (const std::string& name : names) library->Prepare(name);
}

std::vector<std::shared_ptr<const render::TextureAtlas>> UploadPreparedSprites(int count) {
    render::SpriteLibrary* library = render::SpriteLibrary::Current();
    return library ? library->UploadPrepared(count) : std::vector<std::shared_ptr<const render::TextureAtlas>>();
}

std::vector<render::AtlasEntry> SpriteLibrary::ReadEntries(const std::string& folder) const {
    std::filesystem::path dir = root_ / folder;
    std::filesystem::path index = dir / "images.json";
    Doc doc;
    try {
        doc = ParseJson(ReadText(index));
    } catch (const DocError& e) {
        // Thrown again with the path in front, so the line that Find logs tells which index could
        // not be parsed.
        throw std::runtime_error(fmt::format("{}: {}", index.string(), e.what()));
    }
    const Doc* images = doc.IsMap() ? doc.Find("images") : nullptr;
    if (!images || !images->IsList()) throw std::runtime_error(fmt::format("{}: no \"images\" list", index.string()));
    std::vector<render::AtlasEntry> entries;
    for (const Doc& image : images->AsList()) {
        const Doc* name = image.Find("name");
        const Doc* file = image.Find("file");
        if (!name || !file || !name->IsString() || !file->IsString())
            throw std::runtime_error(fmt::format("{}: an image without name or file", index.string()));
        render::AtlasEntry entry;
        entry.name = name->AsString();
        entry.source = (dir / file->AsString()).string();
        entry.pixelsPerUnit = pixelsPerUnit_;
        // The manifest measures the pivot from the top and sprites from the bottom: [0.5, 0.25]
        // becomes {0.5, 0.75}.
        if (auto pivot = Numbers(image, "pivot", 2, index); !pivot.empty()) entry.pivot = {pivot[0], 1.0f - pivot[1]};
        // The manifests write left, top, right, bottom; sprites keep left, bottom, right, top.
        if (auto slice = Numbers(image, "slice", 4, index); !slice.empty())
            entry.border = {slice[0], slice[3], slice[2], slice[1]};
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::shared_ptr<render::TextureAtlas> SpriteLibrary::Folder(const std::string& folder) {
    if (auto it = folders_.find(folder); it != folders_.end()) return it->second;
    std::vector<render::AtlasEntry> entries = ReadEntries(folder);
    render::SpriteLibrary* shared = SharedLibrary(root_);
    std::shared_ptr<const render::TextureAtlas> pages = shared ? shared->Folder(folder) : nullptr;
    std::shared_ptr<render::TextureAtlas> atlas;
    // Pages that list sprites but have no textures cannot be drawn from, so that case decodes the
    // images here. An atlas with neither is an empty folder and is taken as it is.
    if (pages && (!pages->Textures().empty() || pages->Sprites().empty())) {
        // The interface already holds this folder's pages: draw from its textures with this library's sprite data.
        std::map<std::string, const render::AtlasEntry*> byName;
        for (const render::AtlasEntry& entry : entries) byName.emplace(entry.name, &entry);
        atlas = pages->WithSprites([&](render::Sprite& sprite) {
            auto found = byName.find(sprite.name);
            // A sprite that this index does not list keeps the interface's pivot, border and
            // scale.
            if (found == byName.end()) return;
            sprite.pivot = found->second->pivot;
            sprite.border = found->second->border;
            sprite.pixelsPerUnit = found->second->pixelsPerUnit;
        });
    } else {
        std::vector<std::string> sources;
        for (const render::AtlasEntry& entry : entries) sources.push_back(entry.source);
        std::vector<render::Image> images;
        {
            LoadPhase phase("atlas decode");
            images = render::Image::LoadPngs(sources);
        }
        // Paired by position: `sources` was filled in the order of `entries`, and that order must
        // hold until the images are moved in.
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i].image = std::move(images[i]);
        {
            LoadPhase phase("atlas packing");
            atlas = render::TextureAtlas::Build(std::move(entries));
        }
        LoadPhase phase("atlas upload");
        atlas->Upload();
    }
    // Stored only after the steps above have succeeded, so an exception leaves no half-made atlas
    // in the map.
    folders_.emplace(folder, atlas);
    return atlas;
}

std::shared_ptr<render::TextureAtlas> SpriteLibrary::AtlasFor(const std::string& folder, const std::string& image) {
    render::SpriteLibrary* shared = SharedLibrary(root_);
    const std::string key = folder + "/" + image;
    if (!shared || !shared->IsLarge(key)) return Folder(folder);
    // A large image: the interface gives it a texture of its own, and so does this library, under "folder/image".
    if (auto it = folders_.find(key); it != folders_.end()) return it->second;
    std::shared_ptr<const render::TextureAtlas> pages = shared->AtlasOf(key);
    // Without pages for the large image, it comes from the folder's own atlas like the others.
    if (!pages) return Folder(folder);
    std::vector<render::AtlasEntry> entries = ReadEntries(folder);
    // The index is read for this one image's pivot, border and scale; the pixels come from the
    // interface's texture.
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == image; });
    std::shared_ptr<render::TextureAtlas> atlas = pages->WithSprites([&](render::Sprite& sprite) {
        if (found == entries.end()) return;
        sprite.pivot = found->pivot;
        sprite.border = found->border;
        sprite.pixelsPerUnit = found->pixelsPerUnit;
    });
    folders_.emplace(key, atlas);
    return atlas;
}

const render::Sprite* SpriteLibrary::Find(std::string_view name) {
    // The last slash splits the name, so "ui/icons/coin" is the image "coin" in the folder
    // "ui/icons".
    std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return nullptr;
    std::string folder(name.substr(0, slash));
    // One failure bars the whole folder until Clear, so a renderer that asks again neither reads
    // the disk nor logs a second time.
    if (failed_.count(folder)) return nullptr;
    try {
        std::string image(name.substr(slash + 1));
        // An image that is missing from a readable folder gives null here without marking the
        // folder as failed. The pointer leads into the atlas held by folders_, so a caller that
        // keeps the sprite past a Clear or ReleaseUnused must copy it.
        return AtlasFor(folder, image)->Find(image);
    } catch (const std::exception& e) {
        Log(LogLevel::Error, "sprites of \"{}\": {}", folder, e.what());
        failed_.emplace(folder, e.what());
        return nullptr;
    }
}

const render::Sprite& SpriteLibrary::Get(std::string_view name) {
    std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos)
        throw std::runtime_error(fmt::format("sprite \"{}\" names no folder (folder/image)", name));
    std::string folder(name.substr(0, slash));
    if (auto failed = failed_.find(folder); failed != failed_.end()) throw std::runtime_error(failed->second);
    std::string image(name.substr(slash + 1));
    // A failure to load goes straight to the caller and is not put in failed_, so the next Get
    // tries the folder again.
    const render::Sprite* sprite = AtlasFor(folder, image)->Find(image);
    if (!sprite) throw std::runtime_error(fmt::format("no sprite \"{}\" in {}", name, (root_ / folder).string()));
    return *sprite;
}

}  // namespace plat
