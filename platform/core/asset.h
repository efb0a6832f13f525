// Shared asset containers. Every handle of one asset path holds the same slot: assets are shared, mutable and
// compared by identity, and unloading a path empties it for every handle at once. Filled by the asset database.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace plat {

class AssetSlot {
  public:
    explicit AssetSlot(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    // The concrete type of the loaded instance, or null while empty.
    const TypeInfo* Type() const { return IsLoaded() ? type_ : nullptr; }
    bool IsLoaded() const { return record_ || static_cast<bool>(object_); }

    // Loads through the database when empty. A slot that is being filled already counts as loaded, which is what
    // lets two assets refer to each other.
    void Load() {
        if (!IsLoaded() && loader_) loader_(*this);
    }

    // The instance as T, or null when empty or not a T.
    template <class T>
    T* As() const {
        if (record_) return static_cast<T*>(type_->Upcast(record_.get(), typeid(T)));
        if constexpr (std::is_polymorphic_v<T>) {
            if (object_) return dynamic_cast<T*>(object_.Peek());
        }
        return nullptr;
    }
    // A record asset shared as T: it keeps the instance alive even after the path is unloaded.
    template <class T>
    std::shared_ptr<T> Share() const {
        T* value = As<T>();
        if (!value) return nullptr;
        if (record_) return std::shared_ptr<T>(record_, value);
        return nullptr;
    }
    const Ref<Object>& ObjectValue() const { return object_; }
    const std::shared_ptr<void>& RecordValue() const { return record_; }

    void SetRecord(const TypeInfo& type, std::shared_ptr<void> record) {
        Clear();
        type_ = &type;
        record_ = std::move(record);
    }
    void SetObject(const TypeInfo& type, Ref<Object> object) {
        Clear();
        type_ = &type;
        object_ = std::move(object);
    }
    // Empties the slot; an Object asset is destroyed, so every Ref to it tests false.
    void Clear() {
        if (object_) object_->Destroy();
        object_.Reset();
        record_.reset();
        type_ = nullptr;
    }
    void SetLoader(std::function<void(AssetSlot&)> loader) { loader_ = std::move(loader); }

  private:
    std::string path_;
    const TypeInfo* type_ = nullptr;
    std::shared_ptr<void> record_;
    Ref<Object> object_;
    std::function<void(AssetSlot&)> loader_;
};

// A handle to an asset by path, loaded on first use. Equal handles name the same slot.
template <class T>
class Asset {
  public:
    Asset() = default;
    explicit Asset(std::shared_ptr<AssetSlot> slot) : slot_(std::move(slot)) {}

    // The asset, loading it when needed; null for an empty handle or an asset that is not a T.
    T* Get() const {
        if (!slot_) return nullptr;
        slot_->Load();
        return slot_->As<T>();
    }
    T* operator->() const {
        T* value = Get();
        if (!value) throw StaleReference("asset \"" + Path() + "\" is not loaded");
        return value;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool IsEmpty() const { return !slot_; }
    bool IsLoaded() const { return slot_ && slot_->IsLoaded(); }
    const std::string& Path() const {
        static const std::string none;
        return slot_ ? slot_->Path() : none;
    }
    const std::shared_ptr<AssetSlot>& Slot() const { return slot_; }

    template <class U>
    bool operator==(const Asset<U>& other) const {
        return slot_ == other.Slot();
    }

  private:
    std::shared_ptr<AssetSlot> slot_;
};

}  // namespace plat
