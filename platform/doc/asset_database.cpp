/*
 * Turns content paths into parsed documents and live instances. documents_ caches parsed files,
 * and slots_ holds the shared slots through which holders see one instance. Loading a slot runs
 * LoadInto(), which takes the document, looks up its type, creates the instance and reads its
 * fields with a context from MakeReadContext(). That context leads back here for references, so
 * one load can start others before it ends.
 */
#include "platform/doc/asset_database.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/load_phases.h"
#include "platform/doc/yaml.h"

namespace plat {
namespace {

constexpr std::string_view extension = ".yaml";

// Content paths are relative, with "/" between folders, and never leave the data folder.
bool IsContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    // The bound is <= so that a path's last part follows the same course as the others: for "a/b"
    // the parts start at 0 and 2, then start becomes 4 and passes the size of 3. "a//b" is refused
    // at its empty part.
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path dataDir, Scope& scope)
    : dataDir_(std::move(dataDir)), scope_(&scope) {}

AssetDatabase::~AssetDatabase() {
    UnloadAll();
}

std::filesystem::path AssetDatabase::FileOf(std::string_view path) const {
    // Appends the extension instead of replacing one, so a name with a dot keeps it: "goblin.v2"
    // becomes goblin.v2.yaml, and Paths() strips just the last extension again.
    return dataDir_ / (std::string(path) + std::string(extension));
}

std::vector<std::string> AssetDatabase::Paths() const {
    std::vector<std::string> paths;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dataDir_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file() || it->path().extension() != extension) continue;
        std::string relative = std::filesystem::relative(it->path(), dataDir_).replace_extension().generic_string();
        paths.push_back(std::move(relative));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool AssetDatabase::Exists(std::string_view path) const {
    if (documents_.contains(std::string(path))) return true;
    std::error_code error;
    return IsContentPath(path) && std::filesystem::is_regular_file(FileOf(path), error);
}

// The reference stays valid until UnloadAll(), since an unordered_map keeps its elements in place
// when it grows; LoadInto() depends on this while nested loads add documents. A file that fails to
// parse is not cached, so the next call reads it again.
const Doc& AssetDatabase::Document(std::string_view path) {
    std::string key(path);
    if (auto found = documents_.find(key); found != documents_.end()) return found->second;
    if (!Exists(path))
        throw DocError(SourcePlace{std::make_shared<const std::string>(key + std::string(extension))},
                       "there is no such content file");
    LoadPhase phase("content parsing");
    Doc doc = ReadYamlFile(FileOf(path), key + std::string(extension));
    if (!doc.IsMap()) throw DocError(doc.Place(), "a content file holds a map of fields, with its type");
    return documents_.emplace(key, std::move(doc)).first->second;
}

std::string AssetDatabase::TypeNameOf(std::string_view path) {
    const Doc& doc = Document(path);
    const Doc* type = FindType(doc);
    if (!type) throw DocError(doc.Place(), "the file names no type (type: SomeType)");
    const std::string& name = type->AsString();
    if (name != templateType && !TypeRegistry::Find(name))
        throw DocError(type->Place(), fmt::format("there is no type \"{}\"", name));
    return name;
}

bool AssetDatabase::IsTemplate(std::string_view path) {
    return TypeNameOf(path) == templateType;
}

std::shared_ptr<AssetSlot> AssetDatabase::Slot(std::string_view path) {
    auto& slot = slots_[std::string(path)];
    if (!slot) {
        slot = std::make_shared<AssetSlot>(std::string(path));
        slot->SetLoader([this](AssetSlot& self) { LoadInto(self); });
    }
    return slot;
}

void AssetDatabase::Load(std::string_view path) {
    Slot(path)->Load();
}

int AssetDatabase::LoadReferenced(const std::vector<std::string>& folders) {
    // A folder needs its trailing slash: with "effects/" the search for a further '/' starts at
    // index 8, so "effects/fire" passes and "effects/big/fire" does not. With "effects" it starts
    // at 7, finds the folder's own slash and refuses both.
    auto wanted = [&folders](const std::string& path) {
        return std::any_of(folders.begin(), folders.end(), [&path](const std::string& folder) {
            return path.starts_with(folder) && path.find('/', folder.size()) == std::string::npos;
        });
    };
    int loaded = 0;
    // Loading adds the slots of what the loaded asset names, so the walk goes on until a round finds nothing new; a
    // path that failed once is not tried again.
    std::unordered_set<std::string> failed;
    for (;;) {
        // The slots are copied out first because loading can insert into slots_, which may rehash
        // and invalidate the iterators of a walk over it.
        std::vector<std::shared_ptr<AssetSlot>> pending;
        for (const auto& [path, slot] : slots_)
            if (!slot->IsLoaded() && wanted(path) && !failed.contains(path)) pending.push_back(slot);
        if (pending.empty()) return loaded;
        std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a->Path() < b->Path(); });
        for (const std::shared_ptr<AssetSlot>& slot : pending) {
            if (slot->IsLoaded()) continue;
            try {
                slot->Load();
            } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): its first use reports it
            }
            if (slot->IsLoaded())
                ++loaded;
            else
                failed.insert(slot->Path());
        }
    }
}

// The slot stays in slots_ and the parsed document in documents_, so a later load fills the same
// slot without reading the file again.
void AssetDatabase::Unload(std::string_view path) {
    if (auto found = slots_.find(std::string(path)); found != slots_.end()) found->second->Clear();
}

void AssetDatabase::UnloadAll() {
    for (auto& [path, slot] : slots_) {
        slot->Clear();
        // Handles that outlive the database must not call back into it.
        slot->SetLoader(nullptr);
    }
    // A handle kept past this point stays with its old, detached slot; a later Slot() call makes a
    // new one, whose load reads the file afresh.
    slots_.clear();
    documents_.clear();
}

void AssetDatabase::ReadAssetFields(const TypeInfo& type, const Doc& doc, void* self, ReadContext& context) {
    // Works on a copy, since the cached document needs its type key for the next load. With both
    // "$type" and "type" present just "$type" goes, and "type" is read as a field.
    Doc fields = doc;
    fields.Remove(TypeKeyOf(doc));
    ReadFields(type, fields, self, context);
}

void AssetDatabase::LoadInto(AssetSlot& slot) {
    std::string path = slot.Path();
    const Doc& doc = Document(path);
    std::string typeName = TypeNameOf(path);
    if (typeName == templateType)
        throw DocError(FindType(doc)->Place(), "this is an object template, not a data asset");
    // Not null: TypeNameOf() has already thrown for a non-template name that the registry lacks.
    const TypeInfo& type = *TypeRegistry::Find(typeName);
    ReadContext context = MakeReadContext();
    try {
        // The instance goes into the slot before its fields are read, so that assets that refer back to this one
        // while it loads find it.
        if (type.IsObject()) {
            Scope::Use use(*scope_);
            Ref<Object> object = type.Create();
            slot.SetObject(type, object);
            ReadAssetFields(type, doc, object.Get(), context);
        } else {
            std::shared_ptr<void> record = type.CreateRecord();
            slot.SetRecord(type, record);
            ReadAssetFields(type, doc, record.get(), context);
        }
    } catch (const std::logic_error& e) {
        slot.Clear();
        throw DocError(FindType(doc)->Place(), e.what());
    } catch (...) {
        // Without this a half-read instance would stay in the slot and pass for a loaded one.
        slot.Clear();
        throw;
    }
}

void AssetDatabase::WrongType(std::string_view path, const std::string& wanted) {
    const Doc& doc = Document(path);
    const Doc* type = FindType(doc);
    throw DocError(type ? type->Place() : doc.Place(),
                   fmt::format("the asset \"{}\" is {}, not {}", path, TypeNameOf(path), wanted));
}

void AssetDatabase::CheckReference(const Doc& reference, const std::type_info& wanted) {
    // Existence and type are tested before the target loads, so a missing or mismatched target is
    // reported at the reference. This parses the target's file even for a lazy reference.
    const std::string& path = reference.AsString();
    if (!Exists(path)) throw DocError(reference.Place(), fmt::format("there is no asset \"{}\"", path));
    std::string typeName = TypeNameOf(path);
    const TypeInfo* want = TypeRegistry::Find(wanted);
    const TypeInfo* have = TypeRegistry::Find(typeName);
    // Interfaces are not registered; the instance's own cast decides for them.
    if (want && (!have || !have->IsA(*want)))
        throw DocError(reference.Place(), fmt::format("the asset \"{}\" is {}, not {}", path, typeName, want->Name()));
}

ReadContext AssetDatabase::MakeReadContext() {
    ReadContext context;
    context.resolveAsset = [this](const Doc& reference, const std::type_info& wanted) {
        CheckReference(reference, wanted);
        return Slot(reference.AsString());
    };
    context.resolveObject = [this](const Doc& reference, const std::type_info& wanted) -> Ref<Object> {
        if (!reference.IsString()) throw DocError(reference.Place(), "expected the path of an asset");
        CheckReference(reference, wanted);
        auto slot = Slot(reference.AsString());
        // Loads at once, unlike resolveAsset. In a cycle from A to B and back, the second request
        // for A finds the instance that LoadInto() has already put in its slot, though its fields
        // may be only partly read.
        slot->Load();
        return slot->ObjectValue();
    };
    return context;
}

WriteContext AssetDatabase::MakeWriteContext() {
    WriteContext context;
    context.writeAsset = [this](const std::shared_ptr<const void>& record) -> Doc {
        // Two pointers match when neither is ordered before the other by owner, so a pointer to a
        // part inside the record also finds the record's path.
        for (auto& [path, slot] : slots_)
            if (slot->RecordValue() && !slot->RecordValue().owner_before(record) &&
                !record.owner_before(slot->RecordValue()))
                return Doc(path);
        return Doc();
    };
    context.writeObject = [this](const Ref<Object>& object) -> Doc {
        for (auto& [path, slot] : slots_)
            if (slot->ObjectValue() == object) return Doc(path);
        return Doc();
    };
    return context;
}

}  // namespace plat
