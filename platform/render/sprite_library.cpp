#include "platform/render/sprite_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/doc/json.h"

namespace plat::render {
namespace {

SpriteLibrary* current = nullptr;

Doc ReadIndex(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJson(text.str());
}

bool IsLargeImage(const Doc& image) {
    const Doc* size = image.Find("size");
    if (!size || !size->IsList() || size->AsList().size() != 2) return false;
    return size->AsList()[0].AsFloat() * size->AsList()[1].AsFloat() >= double(SpriteLibrary::kLargePixels);
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::filesystem::path dataDir, bool upload)
    : dataDir_(std::move(dataDir)), upload_(upload), previous_(current) {
    std::error_code error;
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_ / "art", error))
        if (std::filesystem::exists(entry.path() / "images.json")) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    for (const std::filesystem::path& folder : folders) {
        std::string folderName = folder.filename().string();
        Doc index = ReadIndex(folder / "images.json");
        for (const Doc& image : index.Find("images")->AsList()) {
            const std::string& name = image.Find("name")->AsString();
            const bool large = IsLargeImage(image);
            names_.emplace(name, Entry{folderName, name, large});  // the first folder keeps a shared name
            names_.emplace(folderName + "/" + name, Entry{folderName, name, large});
        }
    }
    current = this;
}

SpriteLibrary::~SpriteLibrary() {
    if (current == this) current = previous_;
}

SpriteLibrary* SpriteLibrary::Current() {
    return current;
}

bool SpriteLibrary::Has(std::string_view name) const {
    return names_.find(name) != names_.end();
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : names_) names.push_back(name);
    return names;
}

std::shared_ptr<const TextureAtlas> SpriteLibrary::Folder(const std::string& folder) {
    if (auto found = atlases_.find(folder); found != atlases_.end()) return found->second;
    std::shared_ptr<TextureAtlas> atlas = Build(folder, nullptr);
    if (atlas) atlases_[folder] = atlas;
    return atlas;
}

bool SpriteLibrary::IsLarge(std::string_view name) const {
    auto found = names_.find(name);
    return found != names_.end() && found->second.large;
}

std::shared_ptr<const TextureAtlas> SpriteLibrary::AtlasOf(std::string_view name) {
    auto found = names_.find(name);
    if (found == names_.end()) return nullptr;
    const Entry& entry = found->second;
    if (!entry.large) return Folder(entry.folder);
    // A large image's atlas is kept under "folder/name", which no folder can be called.
    const std::string key = entry.folder + "/" + entry.name;
    if (auto held = atlases_.find(key); held != atlases_.end()) return held->second;
    std::shared_ptr<TextureAtlas> atlas = Build(entry.folder, &entry.name);
    if (atlas) atlases_[key] = atlas;
    return atlas;
}

// The folder's small images, or with largeImage only that one.
std::shared_ptr<TextureAtlas> SpriteLibrary::Build(const std::string& folder, const std::string* largeImage) {
    std::filesystem::path dir = dataDir_ / "art" / folder;
    if (!std::filesystem::exists(dir / "images.json")) return nullptr;
    std::vector<AtlasEntry> entries;
    const Doc index = ReadIndex(dir / "images.json");
    int pageSize = 2048;
    for (const Doc& image : index.Find("images")->AsList()) {
        const std::string& name = image.Find("name")->AsString();
        if (largeImage ? name != *largeImage : IsLargeImage(image)) continue;
        AtlasEntry entry;
        entry.name = name;
        entry.source = (dir / image.Find("file")->AsString()).string();
        if (const Doc* slice = image.Find("slice")) {
            // The index gives left, top, right, bottom; sprites keep left, bottom, right, top.
            const Doc::List& b = slice->AsList();
            entry.border = {float(b[0].AsFloat()), float(b[3].AsFloat()), float(b[2].AsFloat()), float(b[1].AsFloat())};
        }
        if (const Doc* pivot = image.Find("pivot"))
            entry.pivot = {float(pivot->AsList()[0].AsFloat()), float(pivot->AsList()[1].AsFloat())};
        entries.push_back(std::move(entry));
    }
    std::vector<std::string> sources;
    for (const AtlasEntry& entry : entries) sources.push_back(entry.source);
    std::vector<Image> images = Image::LoadPngs(sources);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].image = std::move(images[i]);
        pageSize = std::max({pageSize, entries[i].image.Width() + 4, entries[i].image.Height() + 4});
    }
    std::shared_ptr<TextureAtlas> atlas = TextureAtlas::Build(std::move(entries), pageSize, 2);
    if (upload_) atlas->Upload();
    return atlas;
}

int SpriteLibrary::ReleaseUnused() {
    return int(std::erase_if(atlases_, [](const auto& held) { return held.second.use_count() == 1; }));
}

SpriteRef SpriteLibrary::Find(std::string_view name) {
    auto found = names_.find(name);
    if (found == names_.end()) return {};
    std::shared_ptr<const TextureAtlas> atlas = AtlasOf(name);
    if (!atlas) return {};
    return SpriteRef{atlas, atlas->Find(found->second.name)};
}

}  // namespace plat::render

namespace plat {

void Codec<render::SpriteRef>::Read(const Doc& doc, render::SpriteRef& value, ReadContext& context) {
    value = {};
    if (doc.IsNull()) return;
    const std::string& name = doc.AsString();
    render::SpriteLibrary* library = render::SpriteLibrary::Current();
    if (!library) throw DocError(doc.Place(), fmt::format("no sprites are loaded to find \"{}\"", name));
    if (!library->Has(name)) throw DocError(doc.Place(), fmt::format("there is no sprite \"{}\"", name));
    if (context.checkReference) return;
    value = library->Find(name);
}

void Codec<render::SpriteRef>::Write(Doc& doc, const render::SpriteRef& value, WriteContext&) {
    doc = value ? Doc(value.Name()) : Doc();
}

}  // namespace plat
