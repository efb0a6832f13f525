// What holders of a synced record see of it: the record as storages handle it (name, file, entity tag, data), its
// typed face, and the loads and saves of a record kept in sync. The classes that implement them are sync's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/backend/network/retry_policy.h"
#include "platform/core/callback.h"
#include "platform/core/doc.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace kestrel::sync {

namespace json {
class CipherJson;
}

class ISyncableResult {
  public:
    virtual ~ISyncableResult() = default;

    // The simple name of the record's type: "Player".
    virtual std::string Key() const = 0;
    // The local file of the record: the persistent data path, "/", the key.
    virtual std::string GetFileName() const = 0;
    // Empty when the record never came from or went to a storage.
    virtual const std::string& ETag() const = 0;
    virtual void SetETag(std::string eTag) = 0;
    // Whether the tag came from this client's own last load or save.
    virtual bool ETagFromLastSave() const = 0;
    virtual void SetETagFromLastSave(bool fromLastSave) = 0;
    virtual const std::vector<std::uint8_t>& InMemoryHash() const = 0;
    virtual void SetInMemoryHash(std::vector<std::uint8_t> hash) = 0;

    // The untyped data, for storages. Objects handed in must be of the record's type.
    virtual std::type_index DataType() const = 0;
    virtual std::shared_ptr<void> DataObject() const = 0;
    virtual void SetDataObject(std::shared_ptr<void> data) = 0;
    // Installs a record as if it had been loaded.
    virtual void InitializeObject(std::shared_ptr<void> data) = 0;
    // A new default record.
    virtual std::shared_ptr<void> NewDataObject() const = 0;
    // A new record read from a document; throws the reader's DocError.
    virtual std::shared_ptr<void> ReadDataObject(const plat::Doc& doc) const = 0;
    virtual plat::Doc WriteData() const = 0;
    // The record's own text form, named in sync errors.
    virtual std::string ToString() const = 0;
    // A plain holder of a second copy of this record, carrying its tag.
    virtual plat::Ref<ISyncableResult> NewResultHolder() const = 0;
    // The record's text through the enciphered JSON (enciphered when the type is marked for it), and back.
    virtual std::string SerializeWith(json::CipherJson& json) const = 0;
    virtual std::shared_ptr<void> DeserializeWith(json::CipherJson& json, const std::string& text) const = 0;
    // Appends the record's binary image; false when its type does not write one.
    virtual bool WriteImage(std::vector<std::uint8_t>& bytes) const = 0;
};

// The typed face.
template <class T>
class ISyncableResultOf : public virtual ISyncableResult {
  public:
    virtual const std::shared_ptr<T>& Data() const = 0;
    virtual void SetData(std::shared_ptr<T> data) = 0;
    virtual void Initialize(std::shared_ptr<T> data) = 0;
};

template <class T>
class ISyncable : public virtual ISyncableResultOf<T> {
  public:
    virtual bool SavePending() const = 0;
    virtual bool IsLoaded() const = 0;
    // Raised with the failure of a write.
    virtual plat::Event<const plat::Error&>& OnSaveError() = 0;
    // A null policy means RetryPolicy::AlwaysIfExists.
    virtual plat::Ref<plat::Promise<bool>> Load(network::RetryPolicyPtr retryPolicy) = 0;
    virtual void Save(network::RetryPolicyPtr retryPolicy) = 0;
    virtual plat::Ref<plat::Promise<>> SaveNow(network::RetryPolicyPtr retryPolicy) = 0;
};

}  // namespace kestrel::sync
