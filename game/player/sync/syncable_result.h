// A record as storages see it, made: its name, its file, its entity tag and its data, behind the untyped face that
// lets one storage serve records of every type and the typed face that gives the record itself. Data is held by
// shared pointer, because a load replaces the record object and holders of the old one must be able to tell.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "game/player/local/cipher_json.h"
#include "game/player/syncable_interfaces.h"
#include "platform/core/doc.h"
#include "platform/core/object.h"
#include "platform/core/type_name.h"
#include "platform/doc/json.h"

namespace kestrel::sync {

// A record type that writes its own binary image, so that a validated record can tell a change made behind its back.
class IInMemoryValidatable {
  public:
    virtual ~IInMemoryValidatable() = default;
    virtual void GetBytes(std::vector<std::uint8_t>& writer) const = 0;
};

// The untyped face over a typed record; the shared part of every record class.
template <class T>
class TypedSyncableResult : public virtual ISyncableResultOf<T> {
  public:
    std::string Key() const override { return plat::ShortTypeName(typeid(T)); }
    std::string GetFileName() const override;
    const std::string& ETag() const override { return eTag_; }
    void SetETag(std::string eTag) override { eTag_ = std::move(eTag); }
    bool ETagFromLastSave() const override { return eTagFromLastSave_; }
    void SetETagFromLastSave(bool fromLastSave) override { eTagFromLastSave_ = fromLastSave; }
    const std::vector<std::uint8_t>& InMemoryHash() const override { return inMemoryHash_; }
    void SetInMemoryHash(std::vector<std::uint8_t> hash) override { inMemoryHash_ = std::move(hash); }

    const std::shared_ptr<T>& Data() const override { return data_; }
    void SetData(std::shared_ptr<T> data) override { data_ = std::move(data); }

    std::type_index DataType() const override { return typeid(T); }
    std::shared_ptr<void> DataObject() const override { return data_; }
    void SetDataObject(std::shared_ptr<void> data) override { SetData(std::static_pointer_cast<T>(std::move(data))); }
    void InitializeObject(std::shared_ptr<void> data) override {
        this->Initialize(std::static_pointer_cast<T>(std::move(data)));
    }
    std::shared_ptr<void> NewDataObject() const override { return std::make_shared<T>(); }
    std::shared_ptr<void> ReadDataObject(const plat::Doc& doc) const override {
        auto data = std::make_shared<T>();
        plat::ReadContext context = plat::RecordReadContext();
        plat::Codec<T>::Read(doc, *data, context);
        return data;
    }
    plat::Doc WriteData() const override {
        plat::Doc doc;
        plat::WriteContext context;
        if (data_) plat::Codec<T>::Write(doc, *data_, context);
        return doc;
    }
    std::string ToString() const override { return "Syncable<" + Key() + ">"; }
    plat::Ref<ISyncableResult> NewResultHolder() const override;
    std::string SerializeWith(json::CipherJson& json) const override { return json.Serialize(*data_); }
    std::shared_ptr<void> DeserializeWith(json::CipherJson& json, const std::string& text) const override {
        auto data = std::make_shared<T>();
        json.Deserialize(text, *data);
        return data;
    }
    bool WriteImage(std::vector<std::uint8_t>& bytes) const override {
        if constexpr (std::is_base_of_v<IInMemoryValidatable, T>) {
            if (data_) data_->GetBytes(bytes);
            return true;
        } else {
            return false;
        }
    }

  protected:
    std::shared_ptr<T> data_ = std::make_shared<T>();

  private:
    std::string eTag_;
    bool eTagFromLastSave_ = false;
    std::vector<std::uint8_t> inMemoryHash_;
};

// The persistent data path, "/", the key.
std::string SyncFileName(const std::string& key);

template <class T>
std::string TypedSyncableResult<T>::GetFileName() const {
    return SyncFileName(Key());
}

// A plain holder of a second copy of a record; Initialize only sets the data.
template <class T>
class SyncableResult : public plat::Object, public TypedSyncableResult<T> {
  public:
    SyncableResult() = default;
    explicit SyncableResult(std::string eTag) { this->SetETag(std::move(eTag)); }
    void Initialize(std::shared_ptr<T> data) override { this->SetData(std::move(data)); }
};

template <class T>
plat::Ref<ISyncableResult> TypedSyncableResult<T>::NewResultHolder() const {
    return plat::Ref<ISyncableResult>(plat::New<SyncableResult<T>>(ETag()));
}

}  // namespace kestrel::sync
