// The application-wide templates and settings named by the packaged resource "ResourceAssets", pools of template
// instances, the shader properties the game sets, and two small scene components.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/engine/music_settings.h"
#include "framework/io/resource_handle.h"
#include "framework/util/pools.h"
#include "platform/core/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace plat {
class AssetDatabase;
namespace render {
class TextureAtlas;
}
}  // namespace plat

namespace Harrowdel {

class ILoadingOverlay;

class IResourceAssets {
  public:
    virtual ~IResourceAssets() = default;
    virtual plat::Ref<plat::GameObject> GetEventSystem(plat::AssetDatabase& assets) const = 0;
    // The overlay's object, made under `parent`; its ILoadingOverlay is a component on it.
    virtual plat::Ref<plat::GameObject> GetLoadingOverlay(plat::AssetDatabase& assets,
                                                          plat::Transform* parent) const = 0;
    virtual plat::Ref<plat::GameObject> GetHighlightCanvas(plat::AssetDatabase& assets) const = 0;
    // The toast layer's object, made under `parent`; its ToastView is a component on it. None when not named.
    virtual plat::Ref<plat::GameObject> GetToast(plat::AssetDatabase& assets, plat::Transform* parent) const = 0;
    virtual std::shared_ptr<kestrel::audio::IMusicSettings> LoadMusicSettings() const = 0;
    // The settings of later areas, loaded by their own type.
    template <class T>
    std::shared_ptr<T> LoadFaceSettings() const {
        return FaceSettingsSlot() ? FaceSettingsSlot()->template Share<T>() : nullptr;
    }
    template <class T>
    std::shared_ptr<T> LoadInGameSettings() const {
        return InGameSettingsSlot() ? InGameSettingsSlot()->template Share<T>() : nullptr;
    }

  protected:
    virtual std::shared_ptr<plat::AssetSlot> FaceSettingsSlot() const = 0;
    virtual std::shared_ptr<plat::AssetSlot> InGameSettingsSlot() const = 0;
};

struct ResourceAssets : IResourceAssets {
    kestrel::io::PrefabHandle<> eventSystem;
    kestrel::io::PrefabHandle<> loadingOverlay;
    plat::Asset<kestrel::audio::MusicSettings> musicSettings;
    // Paths of assets whose types belong to later areas.
    std::string faceSettings;
    std::string inGameSettings;
    kestrel::io::PrefabHandle<> highlightCanvas;
    kestrel::io::PrefabHandle<> toast;

    // The packaged resource path.
    static constexpr std::string_view Path = "ResourceAssets";
    // The database that resolves the settings paths; set when the asset is loaded.
    plat::AssetDatabase* database = nullptr;

    plat::Ref<plat::GameObject> GetEventSystem(plat::AssetDatabase& assets) const override;
    plat::Ref<plat::GameObject> GetLoadingOverlay(plat::AssetDatabase& assets, plat::Transform* parent) const override;
    plat::Ref<plat::GameObject> GetHighlightCanvas(plat::AssetDatabase& assets) const override;
    plat::Ref<plat::GameObject> GetToast(plat::AssetDatabase& assets, plat::Transform* parent) const override;
    std::shared_ptr<kestrel::audio::IMusicSettings> LoadMusicSettings() const override;

    // Loads the packaged resource.
    static std::shared_ptr<ResourceAssets> Load(plat::AssetDatabase& assets);

  protected:
    std::shared_ptr<plat::AssetSlot> FaceSettingsSlot() const override;
    std::shared_ptr<plat::AssetSlot> InGameSettingsSlot() const override;
};

// Pools of template instances, one pool per template; instances are parked inactive under `container`.
template <class T>
class PrefabHandlePooler {
  public:
    PrefabHandlePooler(plat::AssetDatabase& assets, plat::Transform& container)
        : assets_(&assets), container_(&container) {}

    // Makes `count` free instances ahead of use.
    void Create(const kestrel::io::PrefabHandle<>& handle, int count) {
        auto& pool = PoolOf(handle, count < 5 ? 4 : count);
        for (int i = 0; i < count; ++i) {
            auto object = handle.Instantiate(*assets_, false, container_.Peek());
            if (object) pool.Add(object->template GetComponent<T>());
        }
    }
    // An inactive instance under `parent`, reused when one is free; the caller activates it.
    plat::Ref<T> Get(const kestrel::io::PrefabHandle<>& handle, plat::Transform* parent) {
        auto& pool = PoolOf(handle, 4);
        plat::Ref<T> instance;
        if (pool.FreeInstances() > 0 && pool.TryAcquire(instance) && instance) {
            instance->Transform().SetParent(parent, true);
        } else {
            auto object = handle.Instantiate(*assets_, false, parent);
            if (!object) return {};
            instance = object->template GetComponent<T>();
            if (!instance) return {};
            if (Initializer) Initializer(instance);
            pool.Add(instance, true);
        }
        sources_[instance.Identity()] = {handle, instance};
        return instance;
    }
    // Parks an instance; one that this pooler did not hand out changes no pool.
    void Return(const plat::Ref<T>& instance) {
        if (!instance) return;
        Park(instance);
        auto found = sources_.find(instance.Identity());
        if (found == sources_.end()) return;
        pools_.at(found->second.first).Return(instance);
        sources_.erase(found);
    }
    void ReturnAll() {
        auto out = std::move(sources_);
        sources_.clear();
        for (auto& [identity, entry] : out) {
            if (!entry.second) continue;
            Park(entry.second);
            pools_.at(entry.first).Return(entry.second);
        }
    }
    // The templates are cached by the database, which keeps them; nothing to release here.
    void UnloadHandles() {}
    std::function<void(const plat::Ref<T>&)> Initializer;
    int FreeCount(const kestrel::io::PrefabHandle<>& handle) const {
        auto found = pools_.find(handle);
        return found == pools_.end() ? 0 : found->second.FreeInstances();
    }

  private:
    kestrel::util::Pool<plat::Ref<T>>& PoolOf(const kestrel::io::PrefabHandle<>& handle, int capacity) {
        auto found = pools_.find(handle);
        if (found == pools_.end())
            found = pools_.emplace(handle, kestrel::util::Pool<plat::Ref<T>>(static_cast<std::size_t>(capacity))).first;
        return found->second;
    }
    void Park(const plat::Ref<T>& instance) {
        instance->GameObject().SetActive(false);
        instance->Transform().SetParent(container_, true);
    }

    plat::AssetDatabase* assets_;           // the application's, which outlives every pooler
    plat::Ref<plat::Transform> container_;  // owned by the pooler's owner
    std::map<kestrel::io::PrefabHandle<>, kestrel::util::Pool<plat::Ref<T>>> pools_;
    std::map<const void*, std::pair<kestrel::io::PrefabHandle<>, plat::Ref<T>>> sources_;
};

// The shader properties that the game sets on materials, as numbers looked up once.
struct ShaderProperties {
    static int Color, Size, Center, Fade, Reveal, RevealFade, RevealStartPos, RevealDir, Disable, Mod, Mask, GlowColor,
        Level, Smear, AtlasUV, Tint;
    static void Init();
    // The name of a property number, for materials that take names.
    static const std::string& Name(int property);
};

// Makes a copy of a template under itself when it wakes.
class PrefabSpawner : public plat::Component {
  public:
    kestrel::io::PrefabHandle<> prefab;
    bool resetToIdentity = false;
    // Where templates come from; the application sets it once.
    static plat::AssetDatabase* Assets;

  protected:
    void Awake() override;
};

// Lets go of its sprite's texture when it is destroyed.
class UnloadTextureOnDestroy : public plat::Component {
  public:
    bool HoldsTexture() const { return static_cast<bool>(texture_); }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<const plat::render::TextureAtlas> texture_;
};

}  // namespace Harrowdel
