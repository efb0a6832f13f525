// Data assets: one YAML file per thing under the data folder, addressed by its path without extension
// ("monsters/goblin" is monsters/goblin.yaml). A file names its registered type (`type: Goblin`) and its fields.
//
// Each path has one shared slot: every holder of the asset sees the same mutable instance, and unloading the path
// empties it for all of them (Object assets are destroyed; Asset<T> handles load again on next use). Assets refer to
// one another by path; Asset<T> fields load lazily and shared_ptr fields at once, and both tolerate cycles.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/codec.h"
#include "platform/core/doc.h"

namespace plat {

class AssetDatabase {
  public:
    // The type name that marks a file as an object template rather than a data asset.
    static constexpr std::string_view templateType = "Template";
    // The key that names the type of a file or a component. "$type" cannot be a field's name, so it is always
    // the type; plain "type" names it too where no "$type" is written, so a type with a field called type is
    // written as {$type: Marker, type: Attack}.
    static constexpr std::string_view typeKey = "$type";
    static constexpr std::string_view plainTypeKey = "type";
    // The key that names the type in this map: "$type" when present, else "type".
    static std::string_view TypeKeyOf(const Doc& doc) { return doc.Find(typeKey) ? typeKey : plainTypeKey; }
    // The value naming the type in this map, or null.
    static const Doc* FindType(const Doc& doc) { return doc.Find(TypeKeyOf(doc)); }

    // Objects made for assets belong to scope, the root by default, so that they outlive scenes.
    explicit AssetDatabase(std::filesystem::path dataDir, Scope& scope = Scope::Root());
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;
    ~AssetDatabase();

    const std::filesystem::path& DataDir() const { return dataDir_; }
    // Every content path of the folder, sorted.
    std::vector<std::string> Paths() const;
    bool Exists(std::string_view path) const;
    // The parsed file of a path, read once; throws DocError on a missing file or bad YAML.
    const Doc& Document(std::string_view path);
    // The type a file names under `type:`, checked against the registry; throws DocError with the place.
    std::string TypeNameOf(std::string_view path);
    bool IsTemplate(std::string_view path);

    // The shared slot of a path, made empty on first request. Does not load.
    std::shared_ptr<AssetSlot> Slot(std::string_view path);
    // Loads a path into its slot when empty; throws DocError naming file and line.
    void Load(std::string_view path);
    // Loads every asset of one of the folders ("effects/", not its subfolders) that something holds a handle to but
    // that has not been loaded yet, and then what those name in turn: what content refers to is loaded now rather than
    // on its first use. An asset that cannot be loaded is left for its first use to report. Returns how many were
    // loaded.
    int LoadReferenced(const std::vector<std::string>& folders);
    // Empties the slot of a path for every holder.
    void Unload(std::string_view path);
    void UnloadAll();

    template <class T>
    Asset<T> Get(std::string_view path) {
        return Asset<T>(Slot(path));
    }
    // A record asset, loaded now; throws DocError when it is missing, broken or not a T.
    template <class T>
    std::shared_ptr<T> LoadRecord(std::string_view path) {
        Load(path);
        auto value = Slot(path)->Share<T>();
        if (!value) WrongType(path, ShortTypeName(typeid(T)));
        return value;
    }
    // An Object asset, loaded now; throws DocError when it is missing, broken or not a T.
    template <class T>
    Ref<T> LoadObject(std::string_view path) {
        Load(path);
        auto value = Cast<T>(Slot(path)->ObjectValue());
        if (!value) WrongType(path, ShortTypeName(typeid(T)));
        return value;
    }

    // A context that resolves asset paths, for Asset<T>, shared_ptr<T> and Ref<T> fields, in this database.
    ReadContext MakeReadContext();
    // Writes shared records and Object assets of this database by their path.
    WriteContext MakeWriteContext();

    // Fills an instance of type from a document's fields (all but the key that names its type), in the given
    // context.
    static void ReadAssetFields(const TypeInfo& type, const Doc& doc, void* self, ReadContext& context);

  private:
    void LoadInto(AssetSlot& slot);
    [[noreturn]] void WrongType(std::string_view path, const std::string& wanted);
    // Throws DocError at the reference when path is not an asset that can be a `wanted`.
    void CheckReference(const Doc& reference, const std::type_info& wanted);
    std::filesystem::path FileOf(std::string_view path) const;

    std::filesystem::path dataDir_;
    Scope* scope_;
    std::unordered_map<std::string, Doc> documents_;
    std::unordered_map<std::string, std::shared_ptr<AssetSlot>> slots_;
};

}  // namespace plat
