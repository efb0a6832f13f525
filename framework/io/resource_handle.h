// Resource handles: small serialised references by which designer data names an asset, by path and, for an asset
// of a live-feature bundle, by the bundle's key. Every handle of one path shares the manager's container.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/codec.h"
#include "platform/core/type_name.h"
#include "platform/scene/game_object.h"

namespace plat {
class AssetDatabase;
}

namespace kestrel::io {

class IResourceManager;

// What holds a loaded asset of type T: a Ref for Objects, a shared pointer for records.
template <class T>
using AssetPtr = std::conditional_t<std::is_base_of_v<plat::Object, T>, plat::Ref<T>, std::shared_ptr<T>>;

// An object template, loaded from packaged content or a bundle; instantiated by the prefab handles.
struct PrefabAsset {
    plat::AssetDatabase* assets = nullptr;
    std::string path;
};

class IResource {
  public:
    virtual ~IResource() = default;
    // True while the container holds an asset that is still alive.
    virtual bool HasLiveAsset() const = 0;
    // Empties the container; a data Object asset is destroyed, a template or component only dropped.
    virtual void Unload() = 0;
    virtual std::string ValueTypeName() const = 0;
    virtual std::string AssetTypeName() const = 0;
};

template <class T>
class Resource : public IResource {
  public:
    bool HasLiveAsset() const override {
        if constexpr (std::is_base_of_v<plat::Object, T>) {
            return static_cast<bool>(value);
        } else {
            return value != nullptr;
        }
    }
    void Unload() override {
        if constexpr (std::is_base_of_v<plat::Object, T> && !std::is_base_of_v<plat::Component, T> &&
                      !std::is_same_v<T, plat::GameObject>) {
            if (value) value->Destroy();
        }
        value = {};
    }
    std::string ValueTypeName() const override { return plat::TypeName<T>(); }
    std::string AssetTypeName() const override { return plat::TypeName<T>(); }
    AssetPtr<T> value{};
};

class IResourceHandle {
  public:
    virtual ~IResourceHandle() = default;
    virtual std::string ToString() const = 0;
    virtual std::shared_ptr<IResource> GetResourceContainer() const = 0;
    virtual void SetResourceContainer(std::shared_ptr<IResource> container) = 0;
    virtual void Unload() = 0;
    virtual std::string Name() const = 0;
    virtual bool Empty() const = 0;
    virtual bool Loaded() const = 0;
    virtual const std::string& Guid() const = 0;
    virtual const std::string& Path() const = 0;
    virtual void SetPath(std::string path) = 0;
    virtual const std::string& AssetBundle() const = 0;
    virtual std::string ResourceTypeName() const = 0;
};

template <class T>
class ResourceHandle : public virtual IResourceHandle {
  public:
    using AssetType = T;

    ResourceHandle() = default;
    explicit ResourceHandle(std::string path) : handle(std::move(path)) {}
    ResourceHandle(const ResourceHandle&) = default;
    ResourceHandle& operator=(const ResourceHandle&) = default;

    std::string ToString() const override { return "<" + plat::ShortTypeName(typeid(T)) + "> " + handle; }
    // The loaded asset, or empty.
    AssetPtr<T> Resource() const { return resource ? resource->value : AssetPtr<T>{}; }
    std::shared_ptr<IResource> GetResourceContainer() const override { return resource; }
    void SetResourceContainer(std::shared_ptr<IResource> container) override {
        resource = std::dynamic_pointer_cast<io::Resource<T>>(std::move(container));
    }
    // Empties the shared container and lets go of it.
    void Unload() override {
        if (resource) resource->Unload();
        resource.reset();
    }
    std::string Name() const override {
        auto slash = handle.rfind('/');
        return slash == std::string::npos ? handle : handle.substr(slash + 1);
    }
    bool Empty() const override { return handle.empty(); }
    bool Loaded() const override { return resource && resource->HasLiveAsset(); }
    const std::string& Guid() const override { return resourceHandleGuid; }
    const std::string& Path() const override { return handle; }
    void SetPath(std::string path) override { handle = std::move(path); }
    const std::string& AssetBundle() const override { return assetBundle; }
    std::string ResourceTypeName() const override { return plat::TypeName<T>(); }
    bool operator==(const ResourceHandle& other) const { return handle == other.handle; }
    bool operator<(const ResourceHandle& other) const { return handle < other.handle; }

    std::string resourceHandleGuid;
    std::string handle;
    std::string assetBundle;
    std::shared_ptr<io::Resource<T>> resource;
};

class IPrefabHandle : public virtual IResourceHandle {
  public:
    // A new instance of the template; empty when it is not loaded.
    virtual plat::Ref<plat::GameObject> Get(bool activate, plat::Transform* parent) = 0;
    template <class C>
    plat::Ref<C> Get(bool activate, plat::Transform* parent) {
        auto instance = Get(activate, parent);
        return instance ? instance->template GetComponent<C>() : plat::Ref<C>();
    }
};

// An object template; generic over the component by which it is used.
template <class T = void>
class PrefabHandle;

template <>
class PrefabHandle<void> : public ResourceHandle<PrefabAsset>, public IPrefabHandle {
  public:
    using ResourceHandle<PrefabAsset>::ResourceHandle;
    plat::Ref<plat::GameObject> Get(bool activate, plat::Transform* parent) override;
    // The template kept as one inactive object, made on first use.
    plat::Ref<plat::GameObject> PrototypeObject();
    // A copy of the template read straight from these assets, for a handle that no manager has loaded: under
    // `parent` with the template's local pose, inactive unless `activate`; empty for an empty handle.
    plat::Ref<plat::GameObject> Instantiate(plat::AssetDatabase& assets, bool activate, plat::Transform* parent) const;
    template <class C>
    plat::Ref<C> Instantiate(plat::AssetDatabase& assets, bool activate, plat::Transform* parent) const {
        auto object = Instantiate(assets, activate, parent);
        return object ? object->template GetComponent<C>() : plat::Ref<C>();
    }

  private:
    plat::Ref<plat::GameObject> prototype_;
};

template <class T>
class PrefabHandle : public PrefabHandle<void> {
  public:
    using PrefabHandle<void>::PrefabHandle;
    using PrefabHandle<void>::Get;
    plat::Ref<T> GetTyped(bool activate, plat::Transform* parent) {
        return IPrefabHandle::template Get<T>(activate, parent);
    }
    plat::Ref<T> Prototype() {
        auto object = PrototypeObject();
        return object ? object->template GetComponent<T>() : plat::Ref<T>();
    }
};

using SpriteHandle = ResourceHandle<struct SpriteAsset>;
using TextAssetHandle = ResourceHandle<struct TextAsset>;

}  // namespace kestrel::io

namespace plat {

// A handle is written as its path, or as {handle, assetBundle, resourceHandleGuid} when it names a bundle.
template <class H>
    requires std::is_base_of_v<kestrel::io::IResourceHandle, H>
struct Codec<H> {
    static std::string Name() { return "a resource path"; }
    static void Read(const Doc& doc, H& value, ReadContext& context) {
        if (doc.IsNull()) return;
        const Doc* path = &doc;
        if (doc.IsString()) {
            value.handle = doc.AsString();
        } else {
            path = doc.Find("handle");
            if (path) value.handle = path->AsString();
            if (auto* found = doc.Find("assetBundle")) value.assetBundle = found->AsString();
            if (auto* found = doc.Find("resourceHandleGuid")) value.resourceHandleGuid = found->AsString();
        }
        using Asset = typename H::AssetType;
        if (context.checkHandle && !value.handle.empty())
            context.checkHandle(path ? *path : doc, value.handle, value.assetBundle,
                                std::is_same_v<Asset, kestrel::io::PrefabAsset> ? nullptr : &typeid(Asset));
    }
    static void Write(Doc& doc, const H& value, WriteContext&) {
        if (value.assetBundle.empty() && value.resourceHandleGuid.empty()) {
            doc = Doc(value.handle);
            return;
        }
        doc = Doc::MakeMap();
        doc.Set("handle", Doc(value.handle));
        doc.Set("assetBundle", Doc(value.assetBundle));
        doc.Set("resourceHandleGuid", Doc(value.resourceHandleGuid));
    }
    static void Copy(H& to, const H& from, CloneContext&) { to = from; }
};

}  // namespace plat
