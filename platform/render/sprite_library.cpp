/*
 * Maps sprite names to the atlases that hold them, and builds, uploads, keeps and releases those
 * atlases. The constructor only reads the indexes; an atlas is made on first use through Make, or
 * ahead of time by Prepare, which queues a Pack for the worker thread. Both ways meet in prepared_
 * and atlases_, which share one key: the folder, or "folder/name" for a large image. Those maps
 * belong to the calling thread, and mutex_ guards only the queue and the stop flag. Uploading is
 * always done by the caller, never by the worker. The codec at the end finds sprites through the
 * current library.
 */
#include "platform/render/sprite_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/clock_waits.h"
#include "platform/core/load_phases.h"
#include "platform/doc/json.h"

namespace plat::render {
namespace {

// The library made last. Each library remembers the one before it, so they form a stack and should
// be destroyed in the reverse order of their making.
SpriteLibrary* current = nullptr;

Doc ReadIndex(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJson(text.str());
}

// The constructor and Pack both ask this, and must get the same answer for an image to be in the
// atlas its Entry points to. A size that is missing or not a pair counts as small. The product is
// compared as a double: 1024 by 256 is 262144 and just large, 1024 by 200 is 204800 and small.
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
    // With the error code, an art folder that cannot be opened gives an empty library instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_ / "art", error))
        if (std::filesystem::exists(entry.path() / "images.json")) folders.push_back(entry.path());
    // Directory order is unspecified; sorting makes the winner of a shared name the same on every
    // machine.
    std::sort(folders.begin(), folders.end());
    for (const std::filesystem::path& folder : folders) {
        std::string folderName = folder.filename().string();
        Doc index = ReadIndex(folder / "images.json");
        for (const Doc& image : index.Find("images")->AsList()) {
            const std::string& name = image.Find("name")->AsString();
            const bool large = IsLargeImage(image);
            names_.emplace(name, Entry{folderName, name, large});  // the first folder keeps a shared name
            // With "button" in both "dice" and "hud", plain "button" means the one in dice, and
            // hud's is reached as "hud/button".
            names_.emplace(folderName + "/" + name, Entry{folderName, name, large});
        }
    }
    // Set last, so that an index that fails to read leaves the earlier library current.
    current = this;
}

// Waiting preparations are dropped, but one already running is finished before join returns. The
// join has to come before the members go, because the running Pack reads dataDir_.
SpriteLibrary::~SpriteLibrary() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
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

// A null result is not remembered, so a folder without an index is looked for again on the next
// call.
std::shared_ptr<const TextureAtlas> SpriteLibrary::Folder(const std::string& folder) {
    if (auto found = atlases_.find(folder); found != atlases_.end()) return found->second;
    return Make(folder, folder, nullptr);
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
    return Make(key, entry.folder, &entry.name);
}

// Runs on the caller's thread and may block until the worker has finished this preparation and
// those queued before it.
std::shared_ptr<TextureAtlas> SpriteLibrary::Make(const std::string& key, const std::string& folder,
                                                  const std::string* largeImage) {
    std::shared_ptr<TextureAtlas> atlas;
    if (auto prepared = prepared_.find(key); prepared != prepared_.end()) {
        Made made = prepared->second;
        // Removed before get, which may throw: the next use then builds the atlas afresh instead
        // of meeting the same stored failure.
        prepared_.erase(prepared);
        LoadPhase phase("atlas preparation waited for");
        atlas = made.get();  // a failed preparation throws here what building it here would have
    } else {
        atlas = Pack(folder, largeImage);
    }
    if (!atlas) return nullptr;
    // Uploaded before it is held, so an upload that throws leaves no half-ready atlas in atlases_.
    Upload(*atlas);
    atlases_[key] = atlas;
    return atlas;
}

// The folder's small images, or with largeImage only that one.
std::shared_ptr<TextureAtlas> SpriteLibrary::Pack(const std::string& folder, const std::string* largeImage) const {
    std::filesystem::path dir = dataDir_ / "art" / folder;
    if (!std::filesystem::exists(dir / "images.json")) return nullptr;
    std::vector<AtlasEntry> entries;
    const Doc index = ReadIndex(dir / "images.json");
    int pageSize = 2048;
    for (const Doc& image : index.Find("images")->AsList()) {
        const std::string& name = image.Find("name")->AsString();
        // With largeImage everything but that name is skipped; without it the large images are,
        // since each has an atlas of its own.
        if (largeImage ? name != *largeImage : IsLargeImage(image)) continue;
        AtlasEntry entry;
        entry.name = name;
        entry.source = (dir / image.Find("file")->AsString()).string();
        if (const Doc* slice = image.Find("slice")) {
            // The index gives left, top, right, bottom; sprites keep left, bottom, right, top.
            const Doc::List& b = slice->AsList();
            // An index slice of 10, 20, 30, 40 becomes the border 10, 40, 30, 20.
            entry.border = {float(b[0].AsFloat()), float(b[3].AsFloat()), float(b[2].AsFloat()), float(b[1].AsFloat())};
        }
        if (const Doc* pivot = image.Find("pivot"))
            entry.pivot = {float(pivot->AsList()[0].AsFloat()), float(pivot->AsList()[1].AsFloat())};
        entries.push_back(std::move(entry));
    }
    std::vector<std::string> sources;
    for (const AtlasEntry& entry : entries) sources.push_back(entry.source);
    std::vector<Image> images;
    {
        LoadPhase phase("atlas decode");
        // Images come back matched to sources by position, so entries must not be reordered or
        // filtered between the two loops.
        images = Image::LoadPngs(sources);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].image = std::move(images[i]);
        // The page grows to fit the largest image: one 3000 pixels wide gives a page size of 3004,
        // while smaller ones leave it at 2048.
        pageSize = std::max({pageSize, entries[i].image.Width() + 4, entries[i].image.Height() + 4});
    }
    LoadPhase phase("atlas packing");
    return TextureAtlas::Build(std::move(entries), pageSize, 2);
}

void SpriteLibrary::Upload(TextureAtlas& atlas) const {
    LoadPhase phase("atlas upload");
    if (upload_) atlas.Upload();
}

// A use count of 1 is the map's own reference. A SpriteRef holds its atlas and so keeps it here; a
// bare Sprite pointer does not. Queued tasks still run after the clear, and only their results are
// lost.
int SpriteLibrary::ReleaseUnused() {
    // A preparation under way finishes on the library's thread, and its atlas is dropped there.
    prepared_.clear();
    return int(std::erase_if(atlases_, [](const auto& held) { return held.second.use_count() == 1; }));
}

// Sprite names are tried before folder names. A small "hud/tray" gives the key "hud", a large
// "hud/map" gives the key "hud/map" with largeImage "map", and the folder "dice" gives "dice" with
// largeImage empty. When it returns false the outputs are not set.
bool SpriteLibrary::KeyOf(std::string_view name, std::string& key, std::string& folder, std::string& largeImage) const {
    if (auto found = names_.find(name); found != names_.end()) {
        folder = found->second.folder;
        largeImage = found->second.large ? found->second.name : std::string();
        key = largeImage.empty() ? folder : folder + "/" + largeImage;
        return true;
    }
    // An empty name or one with a slash would make the path below point at something other than a
    // folder directly under art.
    if (name.empty() || name.find('/') != std::string_view::npos) return false;
    std::error_code error;
    if (!std::filesystem::exists(dataDir_ / "art" / name / "images.json", error)) return false;
    key = folder = std::string(name);
    largeImage.clear();
    return true;
}

void SpriteLibrary::Prepare(std::string_view name) {
    std::string key, folder, largeImage;
    if (!KeyOf(name, key, folder, largeImage)) return;
    // Sprites that share an atlas share its key, so preparing ten small sprites of one folder
    // queues a single build.
    if (atlases_.contains(key) || prepared_.contains(key)) return;
    // The strings are captured by value because the task outlives this call; the pointer handed to
    // Pack is to the task's own copy.
    std::packaged_task<std::shared_ptr<TextureAtlas>()> task(
        [this, folder, largeImage] { return Pack(folder, largeImage.empty() ? nullptr : &largeImage); });
    // The future must be taken before the task is moved into the queue.
    prepared_.emplace(key, task.get_future().share());
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

// A preparation that has finished or failed still counts until something takes it out of
// prepared_.
bool SpriteLibrary::IsPrepared(std::string_view name) const {
    std::string key, folder, largeImage;
    return KeyOf(name, key, folder, largeImage) && prepared_.contains(key);
}

std::vector<std::shared_ptr<const TextureAtlas>> SpriteLibrary::UploadPrepared(int count) {
    std::vector<std::shared_ptr<const TextureAtlas>> uploaded;
    // On a clock that waits, the frame waits for the preparations it takes, so that which atlases go up in which
    // frame does not hang on how fast the library's thread ran; a real clock takes only what is ready.
    const auto patience = ClockWaits() ? std::chrono::seconds(60) : std::chrono::seconds(0);
    // Goes in key order, not in the order asked for. Only atlases that were uploaded count towards
    // the limit, so failed and empty preparations are cleared along the way without using it up.
    for (auto it = prepared_.begin(); it != prepared_.end() && int(uploaded.size()) < count;) {
        // The wait applies to each preparation in turn; one that is still not ready stays in the
        // map for a later call.
        if (it->second.wait_for(patience) != std::future_status::ready) {
            ++it;
            continue;
        }
        std::shared_ptr<TextureAtlas> atlas;
        try {
            atlas = it->second.get();
        } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch)
            // Left for the first use, which builds it again and reports why it cannot.
        }
        // Copied because the erase on the next line destroys the map's key.
        const std::string key = it->first;
        it = prepared_.erase(it);
        if (!atlas) continue;
        Upload(*atlas);
        atlases_[key] = atlas;
        uploaded.push_back(atlas);
    }
    return uploaded;
}

void SpriteLibrary::Work() {
    for (;;) {
        std::packaged_task<std::shared_ptr<TextureAtlas>()> task;
        {
            std::unique_lock lock(mutex_);
            // The condition is checked under the lock before sleeping, so a notification sent
            // while the worker was busy is not lost.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Run without the lock, so Prepare can queue more meanwhile. An exception from Pack is
        // stored in the future and thrown by whoever calls get, not on this thread.
        task();
    }
}

SpriteRef SpriteLibrary::Find(std::string_view name) {
    auto found = names_.find(name);
    if (found == names_.end()) return {};
    std::shared_ptr<const TextureAtlas> atlas = AtlasOf(name);
    if (!atlas) return {};
    // The atlas knows its images by their bare names, so "hud/button" is looked up in hud's atlas
    // as "button".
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
    // Comes after the name check and before Find, so that checking content reports unknown names
    // without building or uploading an atlas.
    if (context.checkReference) return;
    value = library->Find(name);
}

// An empty reference is written as null, which Read turns back into an empty one.
void Codec<render::SpriteRef>::Write(Doc& doc, const render::SpriteRef& value, WriteContext&) {
    doc = value ? Doc(value.Name()) : Doc();
}

}  // namespace plat
